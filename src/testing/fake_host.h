// The one host of the tests, behaving as the host stand-in does: ReplaceNode copies the copy's
// attributes into the live node (a live node handed over as its own copy is left alone),
// GetOrCreateChild finds or appends. Records what it was asked. Reached either as a Host or
// through the slots Install writes into a plug-in table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/host.h"

struct FakeHost : public Host {
  FakeHost();
  ~FakeHost() override;
  void Install(void** plugin_table);

  void ReplaceNode(XmlNode* live, XmlNode* copy) override;
  XmlNode* GetOrCreateChild(XmlNode* parent, const char* name) override;
  void WriteOutput(const char* text) override { output.push_back(text); }
  int32_t RunProcess(const char*, const char*, char* buffer, int32_t size,
                     int32_t* length) override {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (length != nullptr) *length = 0;
    return -1;
  }
  int32_t MessageBox(const char*, const char*, HostButtons, HostIcon) override {
    return kHostAnswerNo;
  }

  std::vector<std::string> created;  // names handed to GetOrCreateChild, in call order
  int replacements = 0;
  std::vector<std::string> output;   // WriteOutput texts
};
