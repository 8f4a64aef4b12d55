/*
 * Tests the three functions of compile_database.h on literal inputs: which sdcc switches survive
 * as clang switches, which lines of an sdcc macro listing become -D switches, and how the JSON
 * text is escaped.
 */
#include "host/cli/compile_database.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(CompileDatabaseTest, KeepsIncludesDefinitionsAndStandardOfTheSdccCommand) {
  std::vector<std::string> sdcc = {"/usr/bin/sdcc", "-mmcs51", "--model-large", "-I/p/inc",
                                   "-I", "/p/my inc", "-DCLOCK=12", "-UNDEBUG", "--std-sdcc99",
                                   "--opt-code-size", "-c", "src/main.c", "-o", "/p/Debug/main.rel"};
  // Only -I, -D, -U and the standard switch are kept, in their order. A separated "-I" is joined
  // to the folder after it, blank included, and --std-sdcc99 becomes -std=gnu99.
  EXPECT_EQ(ClangSwitchesOf(sdcc), (std::vector<std::string>{"-I/p/inc", "-I/p/my inc",
                                                             "-DCLOCK=12", "-UNDEBUG",
                                                             "-std=gnu99"}));
  // A final "-I" with no folder after it is dropped rather than joined to nothing.
  EXPECT_EQ(ClangSwitchesOf({"sdcc", "--std-c11", "-I"}), std::vector<std::string>{"-std=c11"});
}

TEST(CompileDatabaseTest, TakesSdccsOwnMacrosOnly) {
  std::string listing =
      "#define __SDCC_mcs51 1\n#define __SDCC_MODEL_LARGE 1\n#define __STDC_VERSION__ 201112L\n"
      "#define SDCC 420\r\n#define USER 1\n#define __SDCC_EMPTY\n";
  // Only SDCC and __SDCC_ macros are kept; a CR before the line end is removed, and a macro with
  // no value is defined as 1.
  EXPECT_EQ(SdccMacroSwitches(listing),
            (std::vector<std::string>{"-D__SDCC_mcs51=1", "-D__SDCC_MODEL_LARGE=1", "-DSDCC=420",
                                      "-D__SDCC_EMPTY=1"}));
}

TEST(CompileDatabaseTest, JsonEscapesQuotesBackslashesAndControls) {
  CompileEntry entry{"/p", "/p/a \"b\".c", {"clang", "-DX=\"a\\b\"", std::string("\t")}};
  EXPECT_EQ(CompileCommandsJson({entry}),
            "[\n  {\n    \"directory\": \"/p\",\n    \"file\": \"/p/a \\\"b\\\".c\",\n"
            "    \"arguments\": [\"clang\", \"-DX=\\\"a\\\\b\\\"\", \"\\u0009\"]\n  }\n]\n");
  EXPECT_EQ(CompileCommandsJson({}), "[]\n");
}

}  // namespace
}  // namespace cli
