// pravex: builds SDCC 8051 projects of the host IDE from the command line, driving the
// Pravex plug-in the way the IDE does.
#include <clocale>
#include <cstdio>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/cli/commands.h"
#include "os/encoding.h"
#include "pravex_version.h"

namespace {

void AddProjectVerb(CLI::App* app, const char* name, const char* description,
                    cli::ProjectOptions* options, int (*run)(const cli::ProjectOptions&),
                    int* result) {
  CLI::App* verb = app->add_subcommand(name, description);
  verb->add_option("project", options->project, "The project file (.prj)")->required();
  verb->callback([options, run, result] { *result = run(*options); });
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // the terminal's character set for printing GBK texts

  CLI::App app{"Builds SDCC 8051 projects of the host IDE through the Pravex plug-in.", "pravex"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "pravex " PRAVEX_VERSION);
  int result = 0;

  cli::NewOptions new_options;
  CLI::App* new_verb = app.add_subcommand("new", "Create a project file");
  new_verb->add_option("project", new_options.project, "The project file to create (.prj)")->required();
  new_verb->add_option("--config", new_options.configurations,
                       "A configuration to create (repeatable; default Debug)");
  new_verb->callback([&] { result = cli::New(new_options); });

  cli::AddOptions add_options;
  CLI::App* add_verb = app.add_subcommand("add", "Add source files to a project");
  add_verb->add_option("project", add_options.project, "The project file (.prj)")->required();
  add_verb->add_option("files", add_options.files, "The files to add")->required();
  add_verb->add_option("--group", add_options.group, "Put the files into this file group");
  add_verb->callback([&] { result = cli::Add(add_options); });

  cli::ProjectOptions show_options;
  AddProjectVerb(&app, "show", "Print the project's elements and settings", &show_options,
                 &cli::Show, &result);

  cli::ProjectOptions build_options;
  CLI::App* build_verb = app.add_subcommand("build", "Build the project");
  build_verb->add_option("project", build_options.project, "The project file (.prj)")->required();
  build_verb->add_option("--config", build_options.configuration, "The configuration to build");
  build_verb->add_flag("--rebuild", build_options.rebuild, "Clean first and build everything");
  build_verb->add_option("-j,--jobs", build_options.jobs, "Commands to run at once (default: one per core)")
      ->check(CLI::Range(1, 256));
  build_verb->add_option("--timeout", build_options.timeout_seconds,
                         "Stop a tool that runs longer than this many seconds (a failed step)")
      ->check(CLI::Range(1, 604800));
  build_verb->callback([&] { result = cli::Build(build_options); });

  cli::ProjectOptions clean_options;
  CLI::App* clean_verb = app.add_subcommand("clean", "Delete what a build produced");
  clean_verb->add_option("project", clean_options.project, "The project file (.prj)")->required();
  clean_verb->add_option("--config", clean_options.configuration, "The configuration to clean");
  clean_verb->callback([&] { result = cli::Clean(clean_options); });

  cli::ProjectOptions compile_options;
  CLI::App* compile_verb = app.add_subcommand("compile", "Compile one file of the project");
  compile_verb->add_option("project", compile_options.project, "The project file (.prj)")->required();
  compile_verb->add_option("file", compile_options.file, "The file to compile")->required();
  compile_verb->add_option("--config", compile_options.configuration, "The configuration to use");
  compile_verb->callback([&] { result = cli::Compile(compile_options); });

  cli::ProjectOptions settings_options;
  CLI::App* settings_verb =
      app.add_subcommand("settings", "Show the settings of the project or of one of its files");
  settings_verb->add_option("project", settings_options.project, "The project file (.prj)")->required();
  CLI::Option* settings_file =
      settings_verb->add_option("--file", settings_options.file, "A file of the project");
  settings_verb->add_option("--group", settings_options.group, "A file group of the project")
      ->excludes(settings_file);
  settings_verb->add_option("--config", settings_options.configuration, "The configuration to use");
  settings_verb->footer(os::GbkToTerminal(cli::kSheetActionsHelp));
  settings_verb->callback([&] { result = cli::Settings(settings_options); });

  cli::DevicesOptions devices_options;
  CLI::App* devices_verb =
      app.add_subcommand("devices", "List the device database (vendor, device, memory, clock)");
  devices_verb->add_option("text", devices_options.text,
                           "Only devices whose vendor or name holds this text");
  devices_verb->callback([&] { result = cli::Devices(devices_options); });

  bool known_verb = false;
  for (const CLI::App* verb : app.get_subcommands({})) known_verb |= argc > 1 && verb->get_name() == argv[1];
  if (argc > 1 && argv[1][0] != '-' && !known_verb) {
    std::fprintf(stderr, "pravex: unknown verb %s (new, add, show, build, clean, compile, settings, devices)\n",
                 argv[1]);
    return 2;
  }
  // The sheet actions keep their order; they are taken out before the parser sees them.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "settings") {
    try {
      settings_options.actions = cli::TakeSheetActions(&args);
    } catch (const cli::CommandError& error) {
      std::fprintf(stderr, "pravex: %s\n", error.what());
      return 2;
    }
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes its arguments last first
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);
    std::fprintf(stderr, "pravex: %s\n", error.what());
    return 2;
  } catch (const cli::CommandError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "pravex: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "pravex: %s\n", error.what());
    return 1;
  }
  return result;
}
