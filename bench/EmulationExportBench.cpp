// A full emulation export with every section at its cap (2048 cards, 64
// routing, anti-pixel and remapping frames, 256 EEPROM frames of 256 bytes,
// 24 calibration frames, 64 XM11202G frames, 32 T anti-routing frames)
// through the shipped template into a file, beside the same lines printed
// one by one with snprintf into one buffer and written with one fwrite.
// The export should stay within 2x of the plain printing.
#include "emulation/EmulationExport.h"
#include "emulation/EmulationSections.h"
#include "emulation/MarkerSubstitution.h"
#include "support/FakeEmulationSource.h"
#include "support/TempHome.h"

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty string rather than an error, so callers see a size
// of 0. Binary mode keeps the length equal to the bytes on disk.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// One output line as printf arguments: up to three (x, byte) statements
// of one form, or the line as it is.
struct SLine {
    // kSingle and kDouble both hold one statement. They differ in the blanks before "then": one
    // for kSingle, which may carry a trailing comment, and two for kDouble.
    enum EKind { kText, kSingle, kDouble, kTriple } kind = kText;
    int x[3] = {};
    // Full unsigned width because sscanf stores a whole unsigned int for %X.
    unsigned byte[3] = {};
    std::string rest;  // the comment, or the whole line
};

// Sorts each line into the form that the baseline's snprintf calls print again. getline drops the
// newline, so those formats add it back.
std::vector<SLine> ParseLines(const std::string& text)
{
    std::vector<SLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        SLine l;
        char comment[256] = {};
        // The three-statement form must be tried first, since the one-statement pattern also
        // matches the start of such a line. A failed try may leave values in x and byte; the later
        // matches overwrite them and kText ignores them.
        if (std::sscanf(line.c_str(), "elsif x = %d  then P0_RXD <= X\"%2X\";elsif x = %d  then P0_RXD <= X\"%2X\";"
                                      "elsif x = %d  then P0_RXD <= X\"%2X\";",
                        &l.x[0], &l.byte[0], &l.x[1], &l.byte[1], &l.x[2], &l.byte[2]) == 6) {
            l.kind = SLine::kTriple;
        } else if (line.find("  then") != std::string::npos &&
                   std::sscanf(line.c_str(), "elsif x = %d  then P0_RXD <= X\"%2X\";", &l.x[0], &l.byte[0]) == 2) {
            // A blank in a sscanf format matches any run of white space, even none, so the pattern
            // alone cannot tell two blanks from one. The find for "  then" decides it.
            l.kind = SLine::kDouble;
        } else if (std::sscanf(line.c_str(), "elsif x = %d then P0_RXD <= X\"%2X\";%255[^\n]", &l.x[0], &l.byte[0],
                               comment) >= 2) {
            // Two conversions are enough: with nothing after the semicolon the last one fails, and
            // the zeroed comment stays empty.
            l.kind = SLine::kSingle;
            l.rest = comment;
        } else {
            l.rest = line;
        }
        lines.push_back(l);
    }
    return lines;
}

struct SBenchFolder {
    tqtest::TempDir dir;
    // Built from dir, so dir has to stay declared above it.
    std::string result = dir.Path() + "/data_emu.vhd";
};

void BM_FullExport(benchmark::State& state)
{
    tqtest::CFakeEmulationSource source;
    source.SetEverySectionAtItsCap();
    SBenchFolder folder;
    for (auto _ : state) {
        if (emulation::ExportEmulationFiles(source, 1, TQ_EMULATION_TEMPLATE, folder.result) != 0)
            state.SkipWithError("export failed");
    }
    // Read after the timed loop; each pass writes the same path, so the size of the last export
    // stands for all of them.
    const size_t bytes = ReadAll(folder.result).size();
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_FullExport)->Unit(benchmark::kMillisecond);

void BM_SnprintfAndOneFwriteBaseline(benchmark::State& state)
{
    tqtest::CFakeEmulationSource source;
    source.SetEverySectionAtItsCap();
    SBenchFolder folder;
    // One untimed export supplies the text, so the loop below times only printing and writing.
    if (emulation::ExportEmulationFiles(source, 1, TQ_EMULATION_TEMPLATE, folder.result) != 0) {
        state.SkipWithError("export failed");
        return;
    }
    const std::vector<SLine> lines = ParseLines(ReadAll(folder.result));
    const std::string out = folder.dir.Path() + "/baseline.vhd";
    std::vector<char> buffer;
    for (auto _ : state) {
        // clear keeps the capacity, so later passes do not pay for growing the buffer again.
        buffer.clear();
        char line[1024];
        for (const SLine& l : lines) {
            int n = 0;
            switch (l.kind) {
            case SLine::kTriple:
                // %.2X pads with a zero, so byte 10 prints as 0A.
                n = std::snprintf(line, sizeof line,
                                  "elsif x = %d  then P0_RXD <= X\"%.2X\";elsif x = %d  then P0_RXD <= X\"%.2X\";"
                                  "elsif x = %d  then P0_RXD <= X\"%.2X\";\n",
                                  l.x[0], l.byte[0], l.x[1], l.byte[1], l.x[2], l.byte[2]);
                break;
            case SLine::kDouble:
                n = std::snprintf(line, sizeof line, "elsif x = %d  then P0_RXD <= X\"%.2X\";\n", l.x[0], l.byte[0]);
                break;
            case SLine::kSingle:
                n = std::snprintf(line, sizeof line, "elsif x = %d then P0_RXD <= X\"%.2X\";%s\n", l.x[0], l.byte[0],
                                  l.rest.c_str());
                break;
            case SLine::kText: n = std::snprintf(line, sizeof line, "%s\n", l.rest.c_str()); break;
            }
            // snprintf returns the length it wanted, not what it stored: for 1500 the copy stops
            // at 1023, inside line and before its terminating zero.
            buffer.insert(buffer.end(), line, line + std::min<int>(n, int(sizeof line) - 1));
        }
        std::FILE* f = std::fopen(out.c_str(), "wb");
        if (!f || std::fwrite(buffer.data(), 1, buffer.size(), f) != buffer.size())
            state.SkipWithError("write failed");
        if (f)
            std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(buffer.size()) * state.iterations());
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_SnprintfAndOneFwriteBaseline)->Unit(benchmark::kMillisecond);

} // namespace

TQ_BENCHMARK_MAIN()
