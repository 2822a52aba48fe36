#pragma once

namespace Tavrin {

// How one field token of a data tag, title block or report cell is formatted. A default value
// leaves the field's text as it is.
struct FieldOptions
{
    int dp = -1;        // decimals; below 0 means not set
    bool units = false; // append the unit of a length or angle
    int pad = 0;        // zero-pad the leading digits to this width; 0 means none
    int letterCase = 0; // 0 unchanged, 1 upper, 2 lower, 3 title
    int emptyRule = 0;  // what an empty field shows: 0 nothing, 1 dash, 2 line, 3 shape
};

} // namespace Tavrin
