/*
 * Reports a missing service on stderr and aborts, printing the name by length since a string_view
 * need not be null-terminated.
 */
#include "engine/core/service_slot.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void missingService(std::string_view name) {
    std::fprintf(stderr, "kestrel: no %.*s is installed: build the services (app::buildServices) before using it\n",
                 static_cast<int>(name.size()), name.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
