/*
 * Brings the modules up, prints the banner and speeds in text mode, then runs the screens in
 * graphics mode and restores text mode and the timer rate. RunTour hands Program to RunProgram,
 * and Program calls StartUpSteps before MainSequence.
 */
#include "game/start_up.h"

#include "game/screen_sequence.h"
#include "game/speeds.h"
#include "graphics/weather.h"
#include "input/input_queries.h"
#include "input/keyboard.h"
#include "platform/services/console.h"
#include "platform/services/run_time.h"
#include "timing/exit_list.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {

namespace {

// Carries RunTour's argument to MainSequence, since Program takes no parameters; it has to be set
// before RunProgram starts.
std::uint8_t chosenWalkingSpeed = 2;

void MainSequence() {
  WalkingSpeed = chosenWalkingSpeed;
  ConsoleEndLine();
  ConsoleWrite("The Legend of Serovan pre-alpha   by: Korvath Soft");
  ConsoleEndLine();
  ConsoleEndLine();
  ConsoleWrite("Global Walking Speed set to: ");
  ConsoleWriteNumber(WalkingSpeed);
  ConsoleEndLine();
  TalkingSpeed = kTalkingSpeed;
  ConsoleWrite("Global Talking Speed set to: ");
  ConsoleWriteNumber(TalkingSpeed);
  ConsoleEndLine();
  CalibrateJoystick();
  ConsoleWrite("Init mode 13h");
  ConsoleEndLine();
  SetVideoMode(kGraphicsMode);
  RunFrontEnd();
  SetVideoMode(kTextMode);
  SetTimerRate(kFirmwareTimerRate);
  ConsoleWrite("That was fun!");
  ConsoleEndLine();
}

void Program() {
  StartUpSteps();
  MainSequence();
}

}  // namespace

void StartUpSteps() {
  InstallKeyboard();
  PrepareConsole();
  StartExitList();
  StartTimer();
  InitDisplay();
  ResetWeather();
}

// The speed must be a divisor of 20 and not 0, because the walk subtracts it from an unsigned step
// offset until that is exactly 0.
int RunTour(std::uint8_t walkingSpeed) {
  chosenWalkingSpeed = walkingSpeed;
  return RunProgram(Program);
}

}  // namespace tour
