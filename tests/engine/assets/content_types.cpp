/*
 * Holds the one list that the test components' notes share.
 */
#include "tests/engine/assets/content_types.h"

namespace content_test {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace content_test
