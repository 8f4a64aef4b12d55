// Running a built program in the s51 simulator of SDCC's ucsim, its UART on our standard
// output.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct SimulatorRun {
  std::string simulator;  // the s51 program
  std::string cpu;        // s51's -t type: 8051, 8052, C52, DS390, ...
  double clock_mhz = 12;
  std::string hex;        // POSIX path of the Intel hex file
  double timeout_seconds = 10;
};

// s51's arguments (program first). The UART goes to `uart_path`; a program ends the run by
// writing 's' to external RAM 0xFFFF, the simulator interface.
std::vector<std::string> SimulatorArguments(const SimulatorRun& run, const std::string& uart_path);

// s51's CPU type for a device of the database, by its name ("AT89C52" -> "C52").
std::string SimulatorCpuType(const std::string& device_name);

struct SimulatorResult {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;
};

// Runs the program, copying what it sends on its UART to standard output as it comes. The
// simulator's own console is silenced; it is stopped with its children after the timeout.
SimulatorResult RunInSimulator(const SimulatorRun& run);

}  // namespace cli
