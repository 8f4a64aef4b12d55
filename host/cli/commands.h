// The verbs of the pravex command. Each returns the process's exit code or throws
// CommandError with the one-line reason to show.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/sheet_actions.h"

namespace cli {

class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NewOptions {
  std::string project;
  std::vector<std::string> configurations;
};
struct AddOptions {
  std::string project;
  std::vector<std::string> files;
  std::string group;
};
struct ProjectOptions {  // build, clean, compile, settings
  std::string project;
  std::string configuration;  // empty: the first one
  bool rebuild = false;
  std::string file;           // compile, settings: a file of the project
  std::string group;          // settings: the name of a file group
  int jobs = 0;               // build: commands at once (0: one per core)
  int timeout_seconds = 0;    // build, compile: time limit of one tool (0: none)
  std::vector<SheetAction> actions;  // settings: what to do on the sheet, in order
  bool ide_output = false;    // build, compile: the plug-in's text exactly as written
  bool no_color = false;
};

struct RunOptions {
  std::string project;
  std::string configuration;
  double timeout_seconds = 10;
  bool ide_output = false;
  bool no_color = false;
};

struct SetOptions {
  std::string project;
  std::vector<std::string> assignments;  // KEY=VALUE
  std::string configuration;
  std::string file;
  std::string group;
};

struct GetOptions {
  std::string project;
  std::string key;  // empty: every key
  std::string configuration;
  std::string file;
  std::string group;
};

struct DevicesOptions {
  std::string text;  // only devices whose vendor or name holds it; empty: all
};

int New(const NewOptions& options);
int Add(const AddOptions& options);
int Show(const ProjectOptions& options);
int Build(const ProjectOptions& options);
int Clean(const ProjectOptions& options);
int Compile(const ProjectOptions& options);
int Settings(const ProjectOptions& options);
int Devices(const DevicesOptions& options);
int Remove(const AddOptions& options);
int Run(const RunOptions& options);
int Compdb(const ProjectOptions& options);
int Set(const SetOptions& options);
int Get(const GetOptions& options);

}  // namespace cli
