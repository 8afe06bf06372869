/* Starts a window program as a player would and watches its window: how long from the exec
 * to the first picture (anything but black), and to the first screen that fills it (more
 * than half of the window lit: past the text console, a picture such as the presents
 * screen). It then closes the window as a window manager would and returns the program's
 * exit status: 0 is a clean end. 1 when the program ended or showed nothing within the time
 * allowed, 2 for a bad command line.
 *
 *   first_picture PROGRAM [ARGUMENT...]     the window is the one titled PROGRAM's name
 *
 * Prints "first picture N ms", "filled N ms" and "window WxH" (its size then) on standard
 * output. */
#include <libgen.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "x_window.h"

enum { kPollMicroseconds = 2000, kGiveUpMilliseconds = 20000, kEndMilliseconds = 10000 };
/* A component above this is lit; the console's black and a faded screen are not. */
enum { kLitLevel = 0x20 };

static double Milliseconds(const struct timespec* since) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since->tv_sec) * 1e3 + (now.tv_nsec - since->tv_nsec) / 1e6;
}

static int IgnoreXError(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

/* Per thousand of the window's pixels (every fourth looked at) that are lit; -1 if the
 * window cannot be read yet. */
static int LitPerThousand(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
    return -1;
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (image == NULL) return -1;
  long lit = 0;
  long seen = 0;
  for (int y = 0; y < image->height; y += 2)
    for (int x = 0; x < image->width; x += 2) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned long red = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
      const unsigned long green = (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
      const unsigned long blue = (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
      lit += red > kLitLevel || green > kLitLevel || blue > kLitLevel;
      ++seen;
    }
  XDestroyImage(image);
  return seen == 0 ? -1 : (int)(lit * 1000 / seen);
}

/* The program's exit status once it has ended, within `milliseconds`; -1 if it has not. */
static int WaitEnd(pid_t child, int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(10000);
  }
  return -1;
}

// The program did not do what was waited for: it is ended, and so is the measurement.
static int GiveUp(pid_t child, const char* title, const char* what) {
  fprintf(stderr, "first_picture: %s %s\n", title, what);
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: first_picture PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "first_picture: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  char* title = basename(argv[1]);

  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  Window window = 0;
  double firstPicture = -1;
  double filled = -1;
  while (filled < 0 && Milliseconds(&start) < kGiveUpMilliseconds) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "first_picture: %s ended before it filled its window\n", title);
      return 1;
    }
    /* Looked for again until it can be read: the first window with the title may not be the
     * one that is shown. */
    int lit = window == 0 ? -1 : LitPerThousand(display, window);
    if (lit < 0) {
      window = FindByTitle(display, DefaultRootWindow(display), title);
      lit = window == 0 ? -1 : LitPerThousand(display, window);
    }
    const double now = Milliseconds(&start);
    if (lit > 0 && firstPicture < 0) firstPicture = now;
    if (lit > 500) filled = now;
    if (filled < 0) usleep(kPollMicroseconds);
  }
  if (filled < 0) return GiveUp(child, title, "did not fill its window");
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  printf("first picture %.0f ms\nfilled %.0f ms\nwindow %dx%d\n", firstPicture, filled,
         attributes.width, attributes.height);
  fflush(stdout);
  AskToClose(display, window);
  XCloseDisplay(display);
  const int status = WaitEnd(child, kEndMilliseconds);
  if (status < 0) return GiveUp(child, title, "did not end when its window was closed");
  return status;
}
