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
#include "host/cli/setting_keys.h"
#include "os/encoding.h"
#include "pravex_version.h"

namespace {

// Adds a verb whose only argument is the project file. Its callback runs run on the options and
// leaves the exit code in *result. The callback keeps the pointers, so options and result must
// outlive the parse.
void AddProjectVerb(CLI::App* app, const char* name, const char* description,
                    cli::ProjectOptions* options, int (*run)(const cli::ProjectOptions&),
                    int* result) {
  CLI::App* verb = app->add_subcommand(name, description);
  verb->add_option("project", options->project, "The project file (.prj)")->required();
  verb->callback([options, run, result] { *result = run(*options); });
}

// Printed as the footer of pravex's own help.
const char kExamples[] =
    "Start a project of your own:\n"
    "  pravex new firmware.prj\n"
    "  pravex add firmware.prj src/main.c src/uart.c src/startup.asm\n"
    "  pravex set firmware.prj include=include  # folders joined by ;\n"
    "  pravex build firmware.prj\n"
    "  pravex run firmware.prj          # in the s51 simulator, its UART here\n"
    "  pravex compdb firmware.prj       # compile_commands.json for clangd\n"
    "  pravex get firmware.prj          # every setting by name\n"
    "\n"
    "pravex help VERB shows a verb's options and examples.";

// The keys of set and get with what each takes, for their help.
std::string KeyTable() {
  std::string text = "Keys:\n";
  // One line per key, in the table's order: the name padded to 13 columns, then what it takes. The
  // text is appended to the help of set and get.
  for (const cli::SettingKey& key : cli::SettingKeys()) {
    char line[256];
    std::snprintf(line, sizeof line, "  %-13s %s\n", key.name, key.values);
    text += line;
  }
  return text + "in-build and own-settings are keys of a file or group (--file, --group).";
}

// A verb's examples, shown under its help.
void Examples(CLI::App* verb, const std::string& text) { verb->footer("Examples:\n" + text); }

// Shared by run, build and compile.
void AddOutputFlags(CLI::App* verb, bool* ide_output, bool* no_color) {
  verb->add_flag("--ide-output", *ide_output,
                 "Print exactly what the plug-in writes for the IDE's output window");
  verb->add_flag("--no-color", *no_color, "No colours (also when NO_COLOR is set)");
}

// The usage of one verb, or of pravex itself; 2 for a verb that does not exist.
int Help(CLI::App& app, int argc, char** argv) {
  // argv[1] is "help" here; with no verb after it, pravex's own help is printed.
  if (argc <= 2) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  // An empty filter lists every verb. The verb with that name prints its help, footer and examples
  // included.
  for (CLI::App* verb : app.get_subcommands({})) {
    if (verb->get_name() == argv[2]) {
      std::fputs(verb->help().c_str(), stdout);
      return 0;
    }
  }
  // Exit code 2, the same as for an unknown verb in main.
  std::fprintf(stderr, "pravex: there is no verb %s; pravex help lists them\n", argv[2]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // the terminal's character set for printing GBK texts

  CLI::App app{"Builds SDCC 8051 projects of the host IDE through the Pravex plug-in.", "pravex"};
  // Exactly one verb per run: with no verb, or with two, parse throws a ParseError, which main
  // reports with exit code 2.
  app.require_subcommand(1);
  app.footer(kExamples);
  app.set_version_flag("--version", "pravex " PRAVEX_VERSION);
  // Each verb's callback stores its command's exit code here. The callbacks run inside app.parse,
  // and main returns this value when the parse ends without an exception.
  int result = 0;

  cli::NewOptions new_options;
  CLI::App* new_verb = app.add_subcommand("new", "Create a project file");
  new_verb->add_option("project", new_options.project, "The project file to create (.prj)")->required();
  new_verb->add_option("--config", new_options.configurations,
                       "A configuration to create (repeatable; default Debug)");
  // The options live on main's stack and are captured by reference; the callbacks run only during
  // app.parse below, while they are in scope.
  new_verb->callback([&] { result = cli::New(new_options); });

  cli::AddOptions add_options;
  CLI::App* add_verb = app.add_subcommand("add", "Add source files to a project");
  add_verb->add_option("project", add_options.project, "The project file (.prj)")->required();
  add_verb->add_option("files", add_options.files, "The files to add")->required();
  add_verb->add_option("--group", add_options.group, "Put the files into this file group");
  add_verb->callback([&] { result = cli::Add(add_options); });

  // Examples sets a verb's footer, replacing any footer set before it.
  Examples(new_verb, "  pravex new firmware.prj\n  pravex new board.prj --config Debug --config Release");
  Examples(add_verb,
           "  pravex add firmware.prj src/main.c src/uart.c\n"
           "  pravex add firmware.prj --group Drivers drivers/spi.c drivers/i2c.c");

  // remove reuses AddOptions but has no --group option, so the group keeps its default.
  cli::AddOptions remove_options;
  CLI::App* remove_verb = app.add_subcommand("remove", "Take files out of a project (the files stay)");
  remove_verb->add_option("project", remove_options.project, "The project file (.prj)")->required();
  remove_verb->add_option("files", remove_options.files, "The files to take out")->required();
  remove_verb->callback([&] { result = cli::Remove(remove_options); });
  Examples(remove_verb, "  pravex remove firmware.prj src/old_uart.c");

  cli::RunOptions run_options;
  CLI::App* run_verb = app.add_subcommand(
      "run", "Build if needed and run the program in the s51 simulator, its UART on standard output");
  run_verb->add_option("project", run_options.project, "The project file (.prj)")->required();
  run_verb->add_option("--config", run_options.configuration, "The configuration to run");
  AddOutputFlags(run_verb, &run_options.ide_output, &run_options.no_color);
  run_verb->add_option("--timeout", run_options.timeout_seconds,
                       "Stop after this many seconds (default 10); a program stops earlier by "
                       "writing 's' to external RAM 0xFFFF");
  run_verb->callback([&] { result = cli::Run(run_options); });
  Examples(run_verb, "  pravex run firmware.prj\n  pravex run firmware.prj --config Release --timeout 30");

  cli::ProjectOptions compdb_options;
  CLI::App* compdb_verb = app.add_subcommand(
      "compdb", "Write compile_commands.json beside the project for clangd");
  compdb_verb->add_option("project", compdb_options.project, "The project file (.prj)")->required();
  compdb_verb->add_option("--config", compdb_options.configuration, "The configuration to use");
  compdb_verb->callback([&] { result = cli::Compdb(compdb_options); });
  Examples(compdb_verb, "  pravex compdb firmware.prj && clangd --check=src/main.c");

  cli::SetOptions set_options;
  CLI::App* set_verb = app.add_subcommand(
      "set", "Change settings by name, through the settings page a user would use");
  set_verb->add_option("project", set_options.project, "The project file (.prj)")->required();
  set_verb->add_option("assignments", set_options.assignments,
                       "KEY=VALUE; pravex get PROJECT lists the keys with their values, the "
                       "README describes them")
      ->required();
  CLI::Option* set_file = set_verb->add_option("--file", set_options.file, "A file of the project");
  // excludes makes CLI11 refuse --file and --group given together, as a parse error with exit code
  // 2.
  set_verb->add_option("--group", set_options.group, "A file group of the project")->excludes(set_file);
  set_verb->add_option("--config", set_options.configuration, "The configuration to change");
  set_verb->callback([&] { result = cli::Set(set_options); });
  Examples(set_verb, "  pravex set firmware.prj include=\"inc;drivers\" model=large clock=11.0592\n"
                     "  pravex set firmware.prj code=0,0x8000 xdata=0x8000,0x800 type=program\n"
                     "  pravex set firmware.prj --file src/isr.c cflags=--stack-auto optimize=speed\n"
                     "  pravex set firmware.prj --group Drivers in-build=off");
  // This appends to the footer Examples has just set; another Examples call after it would replace
  // the key table.
  set_verb->footer(set_verb->get_footer() + "\n\n" + KeyTable());

  cli::GetOptions get_options;
  CLI::App* get_verb = app.add_subcommand(
      "get", "Print the settings by name, in the form set takes them");
  get_verb->add_option("project", get_options.project, "The project file (.prj)")->required();
  get_verb->add_option("key", get_options.key, "Only this key's value");
  CLI::Option* get_file = get_verb->add_option("--file", get_options.file, "A file of the project");
  get_verb->add_option("--group", get_options.group, "A file group of the project")->excludes(get_file);
  get_verb->add_option("--config", get_options.configuration, "The configuration to read");
  get_verb->callback([&] { result = cli::Get(get_options); });
  Examples(get_verb, "  pravex get firmware.prj\n  pravex get firmware.prj include\n"
                     "  pravex get firmware.prj --file src/isr.c");
  get_verb->footer(get_verb->get_footer() + "\n\n" + KeyTable());

  cli::ProjectOptions show_options;
  AddProjectVerb(&app, "show", "Print the project's elements and settings", &show_options,
                 &cli::Show, &result);

  cli::ProjectOptions build_options;
  CLI::App* build_verb = app.add_subcommand("build", "Build the project");
  build_verb->add_option("project", build_options.project, "The project file (.prj)")->required();
  build_verb->add_option("--config", build_options.configuration, "The configuration to build");
  build_verb->add_flag("--rebuild", build_options.rebuild, "Clean first and build everything");
  AddOutputFlags(build_verb, &build_options.ide_output, &build_options.no_color);
  // A value outside the range is a parse error, so it is refused before any command runs.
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
  AddOutputFlags(compile_verb, &compile_options.ide_output, &compile_options.no_color);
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
  Examples(build_verb, "  pravex build firmware.prj\n  pravex build firmware.prj --config Release --rebuild");
  Examples(clean_verb, "  pravex clean firmware.prj");
  Examples(compile_verb, "  pravex compile firmware.prj src/uart.c");
  // This footer replaces the one set above and adds the examples to the help of the sheet actions.
  // The help text is GBK and is converted for the terminal.
  settings_verb->footer(os::GbkToTerminal(cli::kSheetActionsHelp) +
                        "\n\nExamples:\n  pravex settings firmware.prj\n"
                        "  pravex settings firmware.prj --file src/uart.c");

  // With no arguments at all, the help is printed with exit code 0 instead of the error
  // require_subcommand would give.
  if (argc == 1) {
    std::fputs(app.help().c_str(), stdout);
    return 0;
  }
  // help is not a verb of the parser, so it is handled before parsing.
  if (std::string(argv[1]) == "help") return Help(app, argc, argv);

  bool known_verb = false;
  for (const CLI::App* verb : app.get_subcommands({})) known_verb |= argc > 1 && verb->get_name() == argv[1];
  // A first argument that is neither an option (such as --version or --help) nor a verb is
  // refused, and the message lists every verb. An argument starting with "-" goes on to the
  // parser.
  if (argc > 1 && argv[1][0] != '-' && !known_verb) {
    std::string verbs;
    for (const CLI::App* verb : app.get_subcommands({})) verbs += (verbs.empty() ? "" : ", ") + verb->get_name();
    std::fprintf(stderr, "pravex: unknown verb %s; the verbs are %s (pravex help VERB)\n", argv[1],
                 verbs.c_str());
    return 2;
  }
  // The sheet actions keep their order; they are taken out before the parser sees them.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Sheet actions are taken only when settings is the first argument.
  if (!args.empty() && args.front() == "settings") {
    try {
      // A refused action list exits with 2, like any other usage error, before anything is
      // converted or parsed.
      settings_options.actions = cli::TakeSheetActions(&args);
    } catch (const cli::CommandError& error) {
      std::fprintf(stderr, "pravex: %s\n", error.what());
      return 2;
    }
  }
  // Inside, every text is GBK, as on a Chinese Windows; a name GBK cannot hold is refused
  // before anything is touched.
  for (std::string& arg : args) {
    std::string gbk;
    if (!os::TerminalToGbk(arg, &gbk)) {
      std::fprintf(stderr, "pravex: \"%s\" holds a character GBK cannot hold; project files "
                   "and the plug-in speak GBK, so rename it\n", arg.c_str());
      return 2;
    }
    // From here on, every option value reaches the commands in GBK.
    arg = gbk;
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes its arguments last first
  try {
    // parse also runs the chosen verb's callback, so errors thrown by the commands arrive in the
    // handlers below as well.
    app.parse(args);
  } catch (const CLI::CallForHelp& help) {
    // --help or --help-all: app.exit prints the help and returns 0.
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    // --version arrives as a ParseError with exit code 0; app.exit prints the version.
    if (error.get_exit_code() == 0) return app.exit(error);
    // Any other parse error is a usage error. Its message may hold GBK option values, so it is
    // converted for the terminal.
    std::fprintf(stderr, "pravex: %s\n", os::GbkToTerminal(error.what()).c_str());
    return 2;
  } catch (const cli::CommandError& error) {
    // stdout is flushed first, so whatever the command printed comes before the error message.
    std::fflush(stdout);
    std::fprintf(stderr, "pravex: %s\n", os::GbkToTerminal(error.what()).c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    // Messages of other exceptions are printed as they are, without converting from GBK.
    std::fprintf(stderr, "pravex: %s\n", error.what());
    return 1;
  }
  // The exit code the verb's command returned, or 0 when no callback set it.
  return result;
}
