// Reading the host's preference store (host folder + "opt\Preference.dll", entry GetOPTI) and
// the texts it holds for the tool chain.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The value of an item of the "ToolChain" section; nullopt when the library, its entry, the
// item or its value is missing.
std::optional<std::string> ReadToolChainPreference(const std::string& host_folder,
                                                   const std::string& item);

// The candidate tool folders of the "SDCC" record in a preference value holding records
// separated by "*" with fields separated by "|" (name in field 1, "?"-separated folders in
// field 5). Empty when there is no such record.
std::vector<std::string> ToolFolderCandidates(const std::string& record_list);
