// The dictionary table reader, on any file: every entry it keeps can be found
// again by its key, and each lookup gives the words of that entry.
#include <vector>

#include "FuzzSupport.h"
#include "core/WordDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const WordTable table = WordTable::fromFileData(std::vector<char>(data, data + size));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const WordTable::Entry entry = table.entry(i);
        const auto found = table.find(entry.key);
        FUZZ_CHECK(found.has_value(), std::string(entry.key));
        FUZZ_CHECK(found->size() == entry.words.size(), std::string(entry.key));
        if (i > 0) FUZZ_CHECK(table.entry(i - 1).key < entry.key, "the keys are not in order");
    }
    return 0;
}
