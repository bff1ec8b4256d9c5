// A text object of letter-font characters: building it, generating it as one chained object,
// and the same strokes generated alone; the joins, links and collection on their own should grow
// linearly with the length of the text.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/nrvstyle.h"
#include "primitives/letter.h"
#include "primitives/word.h"
#include "records/draw_para.h"

namespace {

// Measures a letter text object stage by stage: construction, generation as a whole, generation of
// its parts one by one, and the joining steps alone. Each benchmark builds its text from a
// repeating run of characters on a straight baseline centred on O. The style is declared before
// the text that is given its address, so it is destroyed after it.
constexpr int O = 6000000;

CString Text(int n)
{
    CString s;
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789";
    for (int i = 0; i < n; ++i) s += (wchar_t)letters[i % 65];
    return s;
}

std::unique_ptr<CNrvPLetter> MakeText(CNrvStyle& style, int n)
{
    // Two points make a level baseline 1,000,000 units long whatever the length of the text.
    CList<CTPoint, CTPoint> baseline;
    baseline.AddTail(CTPoint(O - 500000, O));
    baseline.AddTail(CTPoint(O + 500000, O));
    DRAW_PARA dp;
    return std::make_unique<CNrvPLetter>(&dp, &style, Text(n), baseline);
}

void BM_BuildText(benchmark::State& state)
{
    CNrvStyle style;
    for (auto _ : state) {
        // The text is destroyed at the end of each pass, so the time covers freeing it as well as
        // building it.
        auto text = MakeText(style, (int)state.range(0));
        benchmark::DoNotOptimize(text->GetCharacters().GetCount());
    }
}

void BM_GenerateText(benchmark::State& state)
{
    CNrvStyle style;
    auto text = MakeText(style, (int)state.range(0));
    for (auto _ : state) {
        text->GenerateStitchesForCommand();
        benchmark::DoNotOptimize(text->GetStitchCount());
    }
}

void BM_GeneratePartsAlone(benchmark::State& state)
{
    CNrvStyle style;
    auto text = MakeText(style, (int)state.range(0));
    for (auto _ : state) {
        // Goes through the characters and then the parts of each, calling the generator on each
        // part directly instead of on the text, so the difference from BM_GenerateText is the cost
        // of treating them as one object.
        for (POSITION p = text->GetCharacters().GetHeadPosition(); p;) {
            CNrvPWord* c = text->GetCharacters().GetNext(p);
            for (POSITION q = c->GetParts().GetHeadPosition(); q;) c->GetParts().GetNext(q)->GenerateStitchesForCommand();
        }
    }
}

// Joins, links and collection over strokes already stitched.
void BM_JoinLinkCollect(benchmark::State& state)
{
    CNrvStyle style;
    auto text = MakeText(style, (int)state.range(0));
    // Has to come before the loop: the three timed steps work on stitches the parts already hold.
    text->GenerateStitchesForCommand();
    for (auto _ : state) {
        text->PlanCharacterJoins();
        text->LinkParts();
        text->CollectPartStitches();
        benchmark::DoNotOptimize(text->GetStitchCount());
    }
    // Gives the text length as N, from which the oN fit over 50 to 400 characters is made.
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_BuildText)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateText)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratePartsAlone)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinLinkCollect)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
