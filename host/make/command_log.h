// The command that last made each output of a build, kept in a file of the intermediate
// folder, so that a changed option rebuilds what it affects (the project file knows nothing
// of it). A file that is missing or damaged only costs a rebuild.
#pragma once

#include <map>
#include <string>

namespace make {

class CommandLog {
 public:
  // Reads the log of an intermediate folder (Windows form); records that cannot be read are
  // dropped, so their outputs count as out of date.
  void Load(const std::string& folder);
  // Writes the log back when a record changed; false when it could not be written.
  bool Save();

  // The command that made `output` ("" when none is known).
  std::string CommandOf(const std::string& output) const;
  void Record(const std::string& output, const std::string& command);
  void Forget(const std::string& output);

  // The file format, exposed for tests.
  static std::string Serialize(const std::map<std::string, std::string>& records);
  static std::map<std::string, std::string> Parse(const std::string& text);

  static constexpr const char kFileName[] = ".pravex-commands";

 private:
  std::string path_;
  std::map<std::string, std::string> records_;
  bool changed_ = false;
};

}  // namespace make
