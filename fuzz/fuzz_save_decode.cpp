// Feeds arbitrary bytes to the save decoder. Besides not crashing, whatever it
// accepts must survive an encode and decode unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/SaveFormat.hpp"
#include "core/SaveJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DecodeResult decoded = decodeSave(std::span(data, size));
    if (!decoded) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const DecodeResult again = decodeSave(encodeSave(*decoded.record));
    if (!again || !(*again.record == *decoded.record)) std::abort();
    (void)saveFromJson(saveToJson(*decoded.record));
    return 0;
}
