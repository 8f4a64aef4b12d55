/*
 * Builds the command that links a program or archives a library from the project's objects, and
 * then deals with the files that command writes. Command collects the objects and returns the
 * librarian or linker line. For a program it also stores the stem, debug and hex names taken from
 * the first object in the shared LinkProducts. LinkedFile, RemoveResults and PlaceOutputFiles read
 * those names back, so Command must run before them. output_type 1 selects the librarian, and
 * toolchain_generation 3 changes where the linker writes.
 */
#include "builder/link_step.h"

#include <cstdio>
#include <string>

#include "abi/xml_node.h"
#include "builder/build_log.h"
#include "cmdline/linker_options.h"
#include "os/file_system.h"
#include "project/project_layout.h"
#include "project/project_session.h"
#include "project/stored_paths.h"

// Chooses stack options from DSTType and the comma-separated Language flags of the compiler
// section, and missing values stay 0. For example, Language "0,0,1,0,0,0,0,0,0" gives l3=1 with
// l6=l7=0, so only --stack-auto. With l6=1 and DSTType 0 the small-stack-auto library folder is
// added as well.
std::string LinkStep::StackOptions(XmlNode* configuration) const {
  int32_t memory_model = 0;
  configuration->GetAttributeInt("DSTType", &memory_model);
  int language[9] = {};
  if (XmlNode* cparam = configuration->FindChild("SDCC_CParam")) {
    if (const char* value = cparam->GetAttribute("Language")) {
      // sscanf stops at the first field it cannot read, and every later flag keeps 0.
      std::sscanf(value, "%d,%d,%d,%d,%d,%d,%d,%d,%d", &language[0], &language[1], &language[2],
                  &language[3], &language[4], &language[5], &language[6], &language[7],
                  &language[8]);
    }
  }
  const int l3 = language[2], l6 = language[5], l7 = language[6];
  if (l6 == 0 && l7 == 0) return l3 != 0 ? " --stack-auto " : "";
  if (memory_model == 0) {
    // The library folder is beside the programs' folder.
    const std::string& programs = tools_.toolchain_folder;
    // A folder with no backslash is used as it is; otherwise the base is PathFolder of it.
    std::string base(programs.find('\\') == std::string::npos ? programs : PathFolder(programs));
    return " -L \"" + base + "\\lib\\small-stack-auto\" --stack-auto ";
  }
  // For any other memory model, setting only l7 gives no option.
  return l6 != 0 || l3 != 0 ? " --stack-auto " : "";
}

std::string LinkStep::Command(XmlNode* root, XmlNode* configuration) {
  log_.Print("\r\nLinking...\r\n");
  // Library entries are project-relative; the make library runs the link where we leave it.
  if (!composing_) session_.fs->SetCurrentFolder(session_.ProjectFolderWithSeparator());

  std::string linker = tools_.linker_command;
  // A linker named without ':' is taken as project-relative and resolved against the project.
  if (linker.find(':') == std::string::npos) linker = session_.ResolveProjectPath(linker);
  XmlNode* output_section = configuration->FindChild("SDCC_Output");
  std::string options =
      BuildLinkerOptions(session_.defaults, configuration,
                         configuration->FindChild("SDCC_Linker"), output_section);
  options += StackOptions(configuration);

  // Cleared first, so a repeated Command keeps no objects from an earlier call.
  objects_.clear();
  CollectObjects(session_, FindFilesElement(root), &objects_);
  int32_t format = 0;
  if (output_section != nullptr) output_section->GetAttributeInt("OutFormat", &format);
  const std::string& object_folder = layout_.ObjectFolder();
  std::string object_text;
  for (size_t i = 0; i < objects_.size(); ++i) {
    const auto& [first, second] = objects_[i];
    // When the pair's two names differ, the second is placed in the object folder; when they are
    // equal, it is used as it stands.
    if (first != second) {
      object_text += "\"" + object_folder + "\\" + second + "\" ";
    } else {
      object_text += "\"" + second + "\" ";
    }
    // Only the first object of a program names the products. With object folder "out" and
    // "main.rel", they are stem "out\main", "out\main.cdb", and "out\main.ihx", or ".s19" for
    // OutFormat 2.
    if (i == 0 && layout_.output_type == 0) {
      std::string path(PathWithoutExtension(object_folder + "\\" + second));
      produced_.stem = path;
      produced_.debug = path + ".cdb";
      produced_.hex = path + (format == 2 ? ".s19" : ".ihx");
    }
  }

  const std::string& name = layout_.output_file_name;
  if (layout_.output_type == 1) {
    return tools_.librarian_command + " \"" + layout_.output_folder + "\\" + name + "\" " +
           object_text;
  }
  // Generation 3 gets an explicit -o into the object folder. Older linkers write the hex name
  // recorded above.
  if (layout_.toolchain_generation == 3) {
    return linker + " -o \"" + object_folder + "\\" + name + "\"" + options + " " + object_text;
  }
  return linker + options + " " + object_text;
}

// Must agree with Command: the library path, the generation-3 output in the object folder, or the
// hex name recorded from the first object.
std::string LinkStep::LinkedFile() const {
  if (layout_.output_type == 1) return layout_.output_folder + "\\" + layout_.output_file_name;
  if (layout_.toolchain_generation == 3) {
    return layout_.ObjectFolder() + "\\" + layout_.output_file_name;
  }
  return produced_.hex;
}

void LinkStep::RemoveResults() {
  os::FileSystem& fs = *session_.fs;
  fs.Delete(LinkedFile());
  fs.Delete(layout_.output_folder + "\\" + layout_.output_file_name);
  // The separate debug name is only recorded for a program linked by a generation other than 3.
  if (layout_.output_type == 0 && layout_.toolchain_generation != 3) fs.Delete(produced_.debug);
}

void LinkStep::PlaceOutputFiles() {
  os::FileSystem& fs = *session_.fs;
  // The current folder moves to the output folder and stays there afterwards.
  fs.SetCurrentFolder(layout_.output_folder);
  const std::string hex = layout_.output_folder + "\\" + layout_.output_file_name;
  const std::string debug = layout_.output_folder + "\\" + layout_.debug_file_name;
  if (layout_.toolchain_generation == 3) {
    // Generation 3 writes both files under their final names beside the first object's stem, so
    // only the folder changes.
    std::string folder(PathFolderWithSeparator(produced_.stem));
    fs.Move(folder + layout_.output_file_name, hex);
    fs.Move(folder + layout_.debug_file_name, debug);
  } else {
    fs.Move(produced_.hex, hex);
    fs.Move(produced_.debug, debug);
  }
}
