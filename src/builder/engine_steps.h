// Steps the build driver, the single-file compile and the make library's callbacks share.
#pragma once

class Builder;
class XmlNode;

namespace build {

// True when a tool chain was found; otherwise tells the user so and gives false.
bool ToolChainReady(const Builder& engine);

// Clears the element's Rebuild mark the way every change reaches the host: on a copy
// handed to ReplaceNode.
void ClearRebuildMark(const Builder& engine, XmlNode* node);

}  // namespace build
