// Where configurations, files and groups stand in the project tree, and how to walk it.
#pragma once

#include <functional>

class XmlNode;

inline constexpr const char kProjectElement[] = "HalvardProject";
inline constexpr const char kConfigurationsElement[] = "Configurations";
inline constexpr const char kConfigurationElement[] = "Configuration";
inline constexpr const char kFilesElement[] = "Files";
inline constexpr const char kFilterElement[] = "Filter";
inline constexpr const char kFileElement[] = "File";

// The first child of Configurations whose Name equals name byte for byte; null when missing.
XmlNode* FindConfiguration(const XmlNode* root, const char* name);
XmlNode* FindFilesElement(const XmlNode* root);
XmlNode* RootOf(XmlNode* node);

// Visits every File under files, groups recursively, in document order.
void WalkFiles(XmlNode* files, const std::function<void(XmlNode* file)>& visit);

// The build's inclusion rule: walking up from the file, the first SDCC_FileCfg whose IncBld
// (read as an integer, absent = 0) is not 2 decides; none decides = included.
bool IsIncludedInBuild(const XmlNode* file);
