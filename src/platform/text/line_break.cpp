/*
 * Delegates to icuBoundaries with the line kind and returns its offsets unchanged.
 */
#include "platform/text/internal/line_break.h"

#include "platform/text/internal/break_iteration.h"

namespace hw::text {

std::vector<std::size_t> lineBreakOpportunities(std::string_view s) {
    return icuBoundaries(BreakKind::Line, s);
}

}  // namespace hw::text
