/*
 * Turns a caught exception of whatever type into one error line naming the hook and, if given, the
 * object.
 */
#include "engine/core/error_boundary.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void logException(std::string_view where, const GameObject* context, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        // Rethrowing recovers the type, so `error` must not be null; non-std exceptions keep the
        // default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string text = "Exception in ";
    text += where;
    if (context) {
        text += " of '";
        text += context->name();
        text += "'";
    }
    text += ": ";
    text += what;
    log::error(text, context);
}

}  // namespace engine
