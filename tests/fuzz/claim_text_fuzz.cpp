// Fuzz target: the stored text of the daily reward's claim time, as a tampered or damaged
// store could hold it, read back into local wall-clock time.
// Accepted text is exactly an optional '-' and digits, and the value reads back to itself
// through claim_text; decoding any accepted value must not overflow (UBSan) or throw.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/local_clock.hpp"
#include "menus/claim_time.hpp"

namespace {

bool is_plain_decimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A zone with summer time and one far from UTC, so that offsets are looked up for real.
    static const engine::ScriptedClock utc;
    static const engine::ScriptedClock berlin(engine::LocalTime{}, "Europe/Berlin");
    static const engine::ScriptedClock kiritimati(engine::LocalTime{}, "Pacific/Kiritimati");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<int64_t> stored = curbside::parse_claim_text(text);
    if (!stored) return 0;
    if (!is_plain_decimal(text)) abort();
    if (curbside::parse_claim_text(curbside::claim_text(*stored)) != stored) abort();
    for (const engine::LocalClock* clock : {static_cast<const engine::LocalClock*>(&utc),
                                            static_cast<const engine::LocalClock*>(&berlin),
                                            static_cast<const engine::LocalClock*>(&kiritimati)}) {
        const curbside::ClaimLocalTime local = curbside::decode_local_claim_time(*stored, *clock);
        (void)curbside::whole_days(curbside::claim_local_now(*clock) - local);
    }
    return 0;
}
