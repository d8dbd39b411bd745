#pragma once
// How the Urdu tables' texts are read: no comments (a "#" is a key), a
// carriage return at a line's end dropped.

#include "text/word_table.h"

namespace tavro::normaliser::ur {

// Lines of one word each.
inline TsvOptions ur_list_options()
{
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    return options;
}

// "written<TAB>spoken" rows; a line without a tab is skipped, a further tab
// belongs to the spoken form.
inline TsvOptions ur_pair_options()
{
    TsvOptions options = ur_list_options();
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.columns = 2;
    return options;
}

} // namespace tavro::normaliser::ur
