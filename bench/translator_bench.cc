// How fast tool output reaches the output window: the translator runs over every line a
// compiler, assembler or linker prints during a build.
#include <benchmark/benchmark.h>

#include <string>

#include "builder/message_translator.h"

namespace {

std::string CompilerOutput(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 3) {
      case 0: text += "src\\main.c:" + std::to_string(i) + ": warning 85: unreferenced variable\n"; break;
      case 1: text += ".\\util\\format.c:" + std::to_string(i) + ": error 20: undefined identifier 'x'\n"; break;
      default: text += "?ASxxxx-Error-<o> in line " + std::to_string(i) + " of boot.asm\n"; break;
    }
  }
  return text;
}

void BM_TranslateToolOutput(benchmark::State& state) {
  const std::string text = CompilerOutput(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pravex::ToolMessages messages = pravex::TranslateToolOutput(
        text.data(), static_cast<int32_t>(text.size()), "Z:\\work\\project");
    benchmark::DoNotOptimize(messages.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TranslateToolOutput)->Arg(10)->Arg(1000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
