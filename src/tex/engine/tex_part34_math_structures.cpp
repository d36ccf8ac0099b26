// Data structures for math mode: noads, style and choice nodes.
#include "tex/engine/tex_output.h"

namespace texwx {

// Makes an ord noad with normal subtype whose nucleus, subscript and superscript fields are all
// empty.
pointer new_noad()
{
    pointer p = get_node(noad_size);
    type(p) = ord_noad;
    subtype(p) = normal;
    mem[nucleus(p)].hh = empty_field;
    mem[subscr(p)].hh = empty_field;
    mem[supscr(p)].hh = empty_field;
    return p;
}

// Style nodes hold no material, so their width and depth are zero.
pointer new_style(small_number s)
{
    pointer p = get_node(style_node_size);
    type(p) = style_node;
    subtype(p) = s;
    width(p) = 0;
    depth(p) = 0;
    return p;
}

// All four style branches of the choice start null and are filled in later.
pointer new_choice()
{
    pointer p = get_node(style_node_size);
    type(p) = choice_node;
    subtype(p) = 0;
    display_mlist(p) = null;
    text_mlist(p) = null;
    script_mlist(p) = null;
    script_script_mlist(p) = null;
    return p;
}

}  // namespace texwx
