// A submission's body reaches the score server from anyone. Parsing it gives a submission or a Refusal; a parsed
// submission writes a body that parses back to the same fields, and checking its signature says yes or no, never
// anything else. (The replay inside is fuzzed on its own by fuzz_replay.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "server/Refusal.h"
#include "server/Submission.h"

using beatfall::Refusal;
using beatfall::Submission;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Submission submission;
    try {
        submission = Submission::parse(body);
    } catch (const Refusal&) {
        return 0;  // the documented refusal; anything else escaping is a fault
    }
    const Submission again = Submission::parse(submission.toJson());
    fuzz::check(again.publicKey == submission.publicKey && again.name == submission.name &&
                    again.levelId == submission.levelId && again.replay == submission.replay &&
                    again.signature == submission.signature,
                "a parsed submission writes a body that parses back to the same fields");
    (void)submission.signatureHolds();
    return 0;
}
