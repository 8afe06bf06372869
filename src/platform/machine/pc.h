// What the program may call of the PC: port I/O, the interrupt flag, HLT, the interrupt
// vectors, the video firmware and the two pieces of memory it uses (display memory at A000h
// and the firmware data area at 0040h). Everything goes to the machine attached now.
//
// Interrupts are delivered only inside In8, Out8, EnableInterrupts and Halt, on the caller's
// thread, so the program's state has one thread and nothing to lock.
#pragma once

#include <cstdint>
#include <span>

namespace machine {

// An interrupt handler: entered with interrupts disabled; returning is the IRET.
using InterruptHandler = void (*)();

std::uint8_t In8(std::uint16_t port);
void Out8(std::uint16_t port, std::uint8_t value);

void DisableInterrupts();
void EnableInterrupts();

// HLT: returns after the next interrupt or the next vertical-retrace edge, whichever comes
// first. Every busy-wait loop calls it, so that waiting costs nothing.
void Halt();

InterruptHandler GetInterruptVector(std::uint8_t vector);
void SetInterruptVector(std::uint8_t vector, InterruptHandler handler);
// PUSHF + CALL FAR: runs a saved handler as if its interrupt had happened.
void CallInterruptHandler(InterruptHandler handler);

// Video firmware (interrupt 10h): set mode (AH = 0) and teletype output (AH = 0Eh).
void SetVideoModeFirmware(std::uint8_t mode);
void TeletypeOutput(char c);

// Display memory: the 64 KiB window at A000h; the first 64000 bytes are the mode 13h screen.
std::span<std::uint8_t, 65536> DisplayWindow();

// The firmware data area at segment 0040h.
std::uint16_t ReadBiosWord(std::uint16_t offset);
void WriteBiosWord(std::uint16_t offset, std::uint16_t value);

}  // namespace machine
