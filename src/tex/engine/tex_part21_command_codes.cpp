// Displaying command codes.
#include "tex/engine/tex_base.h"

namespace texwx {

// Prints a readable name for a command code together with its modifier. The modifier often picks
// among several primitives that share one code.
void print_cmd_chr(quarterword cmd, halfword chr_code) {
    switch (cmd) {
        // Character categories print a description and then the character itself.
        case left_brace: {
            print(S("begin-group character "));
            print_ASCII(chr_code);
        }

        break;
        case right_brace: {
            print(S("end-group character "));
            print_ASCII(chr_code);
        }

        break;
        case math_shift: {
            print(S("math shift character "));
            print_ASCII(chr_code);
        }

        break;
        case mac_param: {
            print(S("macro parameter character "));
            print_ASCII(chr_code);
        }

        break;
        case sup_mark: {
            print(S("superscript character "));
            print_ASCII(chr_code);
        }

        break;
        case sub_mark: {
            print(S("subscript character "));
            print_ASCII(chr_code);
        }

        break;
        case endv:
            print(S("end of alignment template"));

            break;
        case spacer: {
            print(S("blank space "));
            print_ASCII(chr_code);
        }

        break;
        case letter: {
            print(S("the letter "));
            print_ASCII(chr_code);
        }

        break;
        case other_char: {
            print(S("the character "));
            print_ASCII(chr_code);
        }

        break;
        // Here chr_code is an eqtb location. Below skip_base it is a named glue parameter, below
        // mu_skip_base it is a skip register, and otherwise it is a muskip register. For example,
        // skip_base+5 prints \skip5.
        case assign_glue:
        case assign_mu_glue:
            if (chr_code < skip_base)
                print_skip_param(chr_code - glue_base);
            else if (chr_code < mu_skip_base) {
                print_esc(S("skip"));
                print_int(chr_code - skip_base);
            } else {
                print_esc(S("muskip"));
                print_int(chr_code - mu_skip_base);
            }

            break;
        case assign_toks:
            // Register locations print with their numbers. Any other non-register location that is
            // not listed prints as errhelp.
            if (chr_code >= toks_base) {
                print_esc(S("toks"));
                print_int(chr_code - toks_base);
            } else
                switch (chr_code) {
                    case output_routine_loc:
                        print_esc(S("output"));

                        break;
                    case every_par_loc:
                        print_esc(S("everypar"));

                        break;
                    case every_math_loc:
                        print_esc(S("everymath"));

                        break;
                    case every_display_loc:
                        print_esc(S("everydisplay"));

                        break;
                    case every_hbox_loc:
                        print_esc(S("everyhbox"));

                        break;
                    case every_vbox_loc:
                        print_esc(S("everyvbox"));

                        break;
                    case every_job_loc:
                        print_esc(S("everyjob"));

                        break;
                    case every_cr_loc:
                        print_esc(S("everycr"));

                        break;
                    default:
                        print_esc(S("errhelp"));

                        break;
                }

            break;
        case assign_int:
            // Locations below count_base are named integer parameters. For example, count_base+12
            // prints \count12.
            if (chr_code < count_base)
                print_param(chr_code - int_base);
            else {
                print_esc(S("count"));
                print_int(chr_code - count_base);
            }

            break;
        case assign_dimen:
            // Same split as for integers: named length parameters below scaled_base, numbered
            // dimen registers above it.
            if (chr_code < scaled_base)
                print_length_param(chr_code - dimen_base);
            else {
                print_esc(S("dimen"));
                print_int(chr_code - scaled_base);
            }

            break;
        // Each command in this run has exactly one primitive, so chr_code is ignored.
        case accent:
            print_esc(S("accent"));

            break;
        case advance:
            print_esc(S("advance"));

            break;
        case after_assignment:
            print_esc(S("afterassignment"));

            break;
        case after_group:
            print_esc(S("aftergroup"));

            break;
        case assign_font_dimen:
            print_esc(S("fontdimen"));

            break;
        case begin_group:
            print_esc(S("begingroup"));

            break;
        case break_penalty:
            print_esc(S("penalty"));

            break;
        case char_num:
            print_esc(S("char"));

            break;
        case cs_name:
            print_esc(S("csname"));

            break;
        case def_font:
            print_esc(S("font"));

            break;
        case delim_num:
            print_esc(S("delimiter"));

            break;
        case divide:
            print_esc(S("divide"));

            break;
        case end_cs_name:
            print_esc(S("endcsname"));

            break;
        case end_group:
            print_esc(S("endgroup"));

            break;
        case ex_space:
            // These print the escape character followed by a single punctuation character instead
            // of a word.
            print_esc(' ');

            break;
        case expand_after:
            print_esc(S("expandafter"));

            break;
        case halign:
            print_esc(S("halign"));

            break;
        case hrule:
            print_esc(S("hrule"));

            break;
        case ignore_spaces:
            print_esc(S("ignorespaces"));

            break;
        case insert:
            print_esc(S("insert"));

            break;
        case ital_corr:
            print_esc('/');

            break;
        case mark:
            print_esc(S("mark"));

            break;
        case math_accent:
            print_esc(S("mathaccent"));

            break;
        case math_char_num:
            print_esc(S("mathchar"));

            break;
        case math_choice:
            print_esc(S("mathchoice"));

            break;
        case multiply:
            print_esc(S("multiply"));

            break;
        case no_align:
            print_esc(S("noalign"));

            break;
        case no_boundary:
            print_esc(S("noboundary"));

            break;
        case no_expand:
            print_esc(S("noexpand"));

            break;
        case non_script:
            print_esc(S("nonscript"));

            break;
        case omit:
            print_esc(S("omit"));

            break;
        case radical:
            print_esc(S("radical"));

            break;
        case read_to_cs:
            print_esc(S("read"));

            break;
        case relax:
            print_esc(S("relax"));

            break;
        case set_box:
            print_esc(S("setbox"));

            break;
        case set_prev_graf:
            print_esc(S("prevgraf"));

            break;
        case set_shape:
            print_esc(S("parshape"));

            break;
        case the:
            print_esc(S("the"));

            break;
        case toks_register:
            print_esc(S("toks"));

            break;
        case vadjust:
            print_esc(S("vadjust"));

            break;
        case valign:
            print_esc(S("valign"));

            break;
        case vcenter:
            print_esc(S("vcenter"));

            break;
        case vrule:
            print_esc(S("vrule"));

            break;
        case par_end:
            print_esc(S("par"));

            break;
        case input:
            // A modifier of 0 is input, and any other value is endinput.
            if (chr_code == 0)
                print_esc(S("input"));
            else
                print_esc(S("endinput"));

            break;
        case top_bot_mark:
            // Any mark code not listed prints as topmark.
            switch (chr_code) {
                case first_mark_code:
                    print_esc(S("firstmark"));

                    break;
                case bot_mark_code:
                    print_esc(S("botmark"));

                    break;
                case split_first_mark_code:
                    print_esc(S("splitfirstmark"));

                    break;
                case split_bot_mark_code:
                    print_esc(S("splitbotmark"));

                    break;
                default:
                    print_esc(S("topmark"));

                    break;
            }

            break;
        case 89:
            // The modifier names the kind of value. Anything other than int, dimen or glue prints
            // as muskip.
            if (chr_code == int_val)
                print_esc(S("count"));
            else if (chr_code == dimen_val)
                print_esc(S("dimen"));
            else if (chr_code == glue_val)
                print_esc(S("skip"));
            else
                print_esc(S("muskip"));

            break;
        case set_aux:
            // vmode selects prevdepth, and every other mode selects spacefactor.
            if (chr_code == vmode)
                print_esc(S("prevdepth"));
            else
                print_esc(S("spacefactor"));

            break;
        case set_page_int:
            if (chr_code == 0)
                print_esc(S("deadcycles"));
            else
                print_esc(S("insertpenalties"));

            break;
        case set_box_dimen:
            // The modifier is a field offset within a box. Anything other than width or height is
            // depth.
            if (chr_code == width_offset)
                print_esc(S("wd"));
            else if (chr_code == height_offset)
                print_esc(S("ht"));
            else
                print_esc(S("dp"));

            break;
        case last_item:
            // The modifier names the value kind or a special code. Any unlisted modifier prints as
            // badness.
            switch (chr_code) {
                case int_val:
                    print_esc(S("lastpenalty"));

                    break;
                case dimen_val:
                    print_esc(S("lastkern"));

                    break;
                case glue_val:
                    print_esc(S("lastskip"));

                    break;
                case input_line_no_code:
                    print_esc(S("inputlineno"));

                    break;
                default:
                    print_esc(S("badness"));

                    break;
            }

            break;
        case convert:
            // Any unlisted modifier prints as jobname.
            switch (chr_code) {
                case number_code:
                    print_esc(S("number"));

                    break;
                case roman_numeral_code:
                    print_esc(S("romannumeral"));

                    break;
                case string_code:
                    print_esc(S("string"));

                    break;
                case meaning_code:
                    print_esc(S("meaning"));

                    break;
                case font_name_code:
                    print_esc(S("fontname"));

                    break;
                default:
                    print_esc(S("jobname"));

                    break;
            }

            break;
        case if_test:
            // Any unlisted test code prints as the plain if.
            switch (chr_code) {
                case if_cat_code:
                    print_esc(S("ifcat"));

                    break;
                case if_int_code:
                    print_esc(S("ifnum"));

                    break;
                case if_dim_code:
                    print_esc(S("ifdim"));

                    break;
                case if_odd_code:
                    print_esc(S("ifodd"));

                    break;
                case if_vmode_code:
                    print_esc(S("ifvmode"));

                    break;
                case if_hmode_code:
                    print_esc(S("ifhmode"));

                    break;
                case if_mmode_code:
                    print_esc(S("ifmmode"));

                    break;
                case if_inner_code:
                    print_esc(S("ifinner"));

                    break;
                case if_void_code:
                    print_esc(S("ifvoid"));

                    break;
                case if_hbox_code:
                    print_esc(S("ifhbox"));

                    break;
                case if_vbox_code:
                    print_esc(S("ifvbox"));

                    break;
                case ifx_code:
                    print_esc(S("ifx"));

                    break;
                case if_eof_code:
                    print_esc(S("ifeof"));

                    break;
                case if_true_code:
                    print_esc(S("iftrue"));

                    break;
                case if_false_code:
                    print_esc(S("iffalse"));

                    break;
                case if_case_code:
                    print_esc(S("ifcase"));

                    break;
                default:
                    print_esc(S("if"));

                    break;
            }

            break;
        case fi_or_else:
            if (chr_code == fi_code)
                print_esc(S("fi"));
            else if (chr_code == or_code)
                print_esc(S("or"));
            else
                print_esc(S("else"));

            break;
        case tab_mark:
            // span_code marks the span primitive. Any other modifier is an actual tab character
            // and is printed as such.
            if (chr_code == span_code)
                print_esc(S("span"));
            else {
                print(S("alignment tab character "));
                print_ASCII(chr_code);
            }

            break;
        case car_ret:
            if (chr_code == cr_code)
                print_esc(S("cr"));
            else
                print_esc(S("crcr"));

            break;
        case set_page_dimen:
            // The modifiers 0 through 6 index the page totals in this order. Any larger value
            // prints as pagedepth.
            switch (chr_code) {
                case 0:
                    print_esc(S("pagegoal"));

                    break;
                case 1:
                    print_esc(S("pagetotal"));

                    break;
                case 2:
                    print_esc(S("pagestretch"));

                    break;
                case 3:
                    print_esc(S("pagefilstretch"));

                    break;
                case 4:
                    print_esc(S("pagefillstretch"));

                    break;
                case 5:
                    print_esc(S("pagefilllstretch"));

                    break;
                case 6:
                    print_esc(S("pageshrink"));

                    break;
                default:
                    print_esc(S("pagedepth"));

                    break;
            }

            break;
        case stop:
            if (chr_code == 1)
                print_esc(S("dump"));
            else
                print_esc(S("end"));

            break;
        case hskip:
            // hskip and vskip share the same glue codes and differ only in the printed letter. Any
            // unlisted code is the negative fil variant.
            switch (chr_code) {
                case skip_code:
                    print_esc(S("hskip"));

                    break;
                case fil_code:
                    print_esc(S("hfil"));

                    break;
                case fill_code:
                    print_esc(S("hfill"));

                    break;
                case ss_code:
                    print_esc(S("hss"));

                    break;
                default:
                    print_esc(S("hfilneg"));

                    break;
            }

            break;
        case vskip:
            switch (chr_code) {
                case skip_code:
                    print_esc(S("vskip"));

                    break;
                case fil_code:
                    print_esc(S("vfil"));

                    break;
                case fill_code:
                    print_esc(S("vfill"));

                    break;
                case ss_code:
                    print_esc(S("vss"));

                    break;
                default:
                    print_esc(S("vfilneg"));

                    break;
            }

            break;
        case mskip:
            print_esc(S("mskip"));

            break;
        case kern:
            print_esc(S("kern"));

            break;
        case mkern:
            print_esc(S("mkern"));

            break;
        case hmove:
            // A modifier of 1 prints moveleft, and all others print moveright. vmove below uses
            // the same pattern for raise and lower.
            if (chr_code == 1)
                print_esc(S("moveleft"));
            else
                print_esc(S("moveright"));

            break;
        case vmove:
            if (chr_code == 1)
                print_esc(S("raise"));
            else
                print_esc(S("lower"));

            break;
        case make_box:
            // vbox is encoded as vtop_code plus vmode. Any unlisted modifier prints as hbox.
            switch (chr_code) {
                case box_code:
                    print_esc(S("box"));

                    break;
                case copy_code:
                    print_esc(S("copy"));

                    break;
                case last_box_code:
                    print_esc(S("lastbox"));

                    break;
                case vsplit_code:
                    print_esc(S("vsplit"));

                    break;
                case vtop_code:
                    print_esc(S("vtop"));

                    break;
                case vtop_code + vmode:
                    print_esc(S("vbox"));

                    break;
                default:
                    print_esc(S("hbox"));

                    break;
            }

            break;
        case leader_ship:
            // The leader kinds are listed explicitly. Every other modifier prints as shipout.
            if (chr_code == a_leaders)
                print_esc(S("leaders"));
            else if (chr_code == c_leaders)
                print_esc(S("cleaders"));
            else if (chr_code == x_leaders)
                print_esc(S("xleaders"));
            else
                print_esc(S("shipout"));

            break;
        case start_par:
            if (chr_code == 0)
                print_esc(S("noindent"));
            else
                print_esc(S("indent"));

            break;
        case remove_item:
            // The modifier is the node type to remove. Anything other than glue or kern prints as
            // unpenalty.
            if (chr_code == glue_node)
                print_esc(S("unskip"));
            else if (chr_code == kern_node)
                print_esc(S("unkern"));
            else
                print_esc(S("unpenalty"));

            break;
        case un_hbox:
            // copy_code selects the copying form for both the horizontal and vertical unbox
            // commands.
            if (chr_code == copy_code)
                print_esc(S("unhcopy"));
            else
                print_esc(S("unhbox"));

            break;
        case un_vbox:
            if (chr_code == copy_code)
                print_esc(S("unvcopy"));
            else
                print_esc(S("unvbox"));

            break;
        case discretionary:
            // A modifier of 1 is the discretionary hyphen, printed as the escape character
            // followed by a minus sign.
            if (chr_code == 1)
                print_esc('-');
            else
                print_esc(S("discretionary"));

            break;
        case eq_no:
            if (chr_code == 1)
                print_esc(S("leqno"));
            else
                print_esc(S("eqno"));

            break;
        case math_comp:
            // The modifier is a noad type. Any unlisted type prints as overline.
            switch (chr_code) {
                case ord_noad:
                    print_esc(S("mathord"));

                    break;
                case op_noad:
                    print_esc(S("mathop"));

                    break;
                case bin_noad:
                    print_esc(S("mathbin"));

                    break;
                case rel_noad:
                    print_esc(S("mathrel"));

                    break;
                case open_noad:
                    print_esc(S("mathopen"));

                    break;
                case close_noad:
                    print_esc(S("mathclose"));

                    break;
                case punct_noad:
                    print_esc(S("mathpunct"));

                    break;
                case inner_noad:
                    print_esc(S("mathinner"));

                    break;
                case under_noad:
                    print_esc(S("underline"));

                    break;
                default:
                    print_esc(S("overline"));

                    break;
            }

            break;
        case limit_switch:
            if (chr_code == limits)
                print_esc(S("limits"));
            else if (chr_code == no_limits)
                print_esc(S("nolimits"));
            else
                print_esc(S("displaylimits"));

            break;
        case math_style:
            // Style names are printed by print_style from the modifier alone.
            print_style(chr_code);

            break;
        case above:
            // Adding delimited_code to a base code selects the withdelims form. For example,
            // delimited_code + over_code prints overwithdelims. Any unlisted modifier prints as
            // above.
            switch (chr_code) {
                case over_code:
                    print_esc(S("over"));

                    break;
                case atop_code:
                    print_esc(S("atop"));

                    break;
                case delimited_code + above_code:
                    print_esc(S("abovewithdelims"));

                    break;
                case delimited_code + over_code:
                    print_esc(S("overwithdelims"));

                    break;
                case delimited_code + atop_code:
                    print_esc(S("atopwithdelims"));

                    break;
                default:
                    print_esc(S("above"));

                    break;
            }

            break;
        case left_right:
            if (chr_code == left_noad)
                print_esc(S("left"));
            else
                print_esc(S("right"));

            break;
        case prefix:
            // 1 is long, 2 is outer, and any other modifier prints as global.
            if (chr_code == 1)
                print_esc(S("long"));
            else if (chr_code == 2)
                print_esc(S("outer"));
            else
                print_esc(S("global"));

            break;
        case def:
            // Modifiers 0 to 3 choose def, gdef, edef and xdef. Anything above 2 prints as xdef.
            if (chr_code == 0)
                print_esc(S("def"));
            else if (chr_code == 1)
                print_esc(S("gdef"));
            else if (chr_code == 2)
                print_esc(S("edef"));
            else
                print_esc(S("xdef"));

            break;
        case let:
            // Any modifier other than normal prints as futurelet.
            if (chr_code != normal)
                print_esc(S("futurelet"));
            else
                print_esc(S("let"));

            break;
        case shorthand_def:
            switch (chr_code) {
                case char_def_code:
                    print_esc(S("chardef"));

                    break;
                case math_char_def_code:
                    print_esc(S("mathchardef"));

                    break;
                case count_def_code:
                    print_esc(S("countdef"));

                    break;
                case dimen_def_code:
                    print_esc(S("dimendef"));

                    break;
                case skip_def_code:
                    print_esc(S("skipdef"));

                    break;
                case mu_skip_def_code:
                    print_esc(S("muskipdef"));

                    break;
                default:
                    print_esc(S("toksdef"));

                    break;
            }

            break;
        case char_given: {
            // Shorthand-defined characters and math characters print their value in hexadecimal
            // after the primitive name.
            print_esc(S("char"));
            print_hex(chr_code);
        }

        break;
        case math_given: {
            print_esc(S("mathchar"));
            print_hex(chr_code);
        }

        break;
        case def_code:
            // The modifier is the base of the code table being assigned. Any base not matched
            // prints as delcode.
            if (chr_code == cat_code_base)
                print_esc(S("catcode"));
            else if (chr_code == math_code_base)
                print_esc(S("mathcode"));
            else if (chr_code == lc_code_base)
                print_esc(S("lccode"));
            else if (chr_code == uc_code_base)
                print_esc(S("uccode"));
            else if (chr_code == sf_code_base)
                print_esc(S("sfcode"));
            else
                print_esc(S("delcode"));

            break;
        case def_family:
            // The offset from math_font_base is passed to print_size, which prints the size name.
            print_size(chr_code - math_font_base);

            break;
        case hyph_data:
            if (chr_code == 1)
                print_esc(S("patterns"));
            else
                print_esc(S("hyphenation"));

            break;
        case assign_font_int:
            if (chr_code == 0)
                print_esc(S("hyphenchar"));
            else
                print_esc(S("skewchar"));

            break;
        case set_font: {
            print(S("select font "));
            slow_print(font_name[chr_code]);
            // The at-size is shown only when it differs from the design size. For example, a font
            // loaded at 12pt with a 10pt design prints at 12.0pt.
            if (font_size[chr_code] != font_dsize[chr_code]) {
                print(S(" at "));
                print_scaled(font_size[chr_code]);
                print(S("pt"));
            }
        }

        break;
        case set_interaction:
            // Any unlisted interaction level prints as errorstopmode.
            switch (chr_code) {
                case batch_mode:
                    print_esc(S("batchmode"));

                    break;
                case nonstop_mode:
                    print_esc(S("nonstopmode"));

                    break;
                case scroll_mode:
                    print_esc(S("scrollmode"));

                    break;
                default:
                    print_esc(S("errorstopmode"));

                    break;
            }

            break;
        case in_stream:
            if (chr_code == 0)
                print_esc(S("closein"));
            else
                print_esc(S("openin"));

            break;
        case message:
            if (chr_code == 0)
                print_esc(S("message"));
            else
                print_esc(S("errmessage"));

            break;
        case case_shift:
            if (chr_code == lc_code_base)
                print_esc(S("lowercase"));
            else
                print_esc(S("uppercase"));

            break;
        case xray:
            // Any unlisted modifier prints as show.
            switch (chr_code) {
                case show_box_code:
                    print_esc(S("showbox"));

                    break;
                case show_the_code:
                    print_esc(S("showthe"));

                    break;
                case show_lists:
                    print_esc(S("showlists"));

                    break;
                default:
                    print_esc(S("show"));

                    break;
            }

            break;
        case undefined_cs:
            print(S("undefined"));

            break;
        case call:
            print(S("macro"));

            break;
        case long_call:
            // The long and outer variants print with the escape character before the word long or
            // outer.
            print_esc(S("long macro"));

            break;
        case outer_call:
            print_esc(S("outer macro"));

            break;
        case long_outer_call: {
            // Both prefixes appear, each with its own escape character.
            print_esc(S("long"));
            print_esc(S("outer macro"));
        }

        break;
        case end_template:
            print_esc(S("outer endtemplate"));

            break;
        case extension:
            // Extension modifiers are node types or extra codes. Anything unrecognized prints a
            // bracketed notice instead of a name.
            switch (chr_code) {
                case open_node:
                    print_esc(S("openout"));

                    break;
                case write_node:
                    print_esc(S("write"));

                    break;
                case close_node:
                    print_esc(S("closeout"));

                    break;
                case special_node:
                    print_esc(S("special"));

                    break;
                case immediate_code:
                    print_esc(S("immediate"));

                    break;
                case set_language_code:
                    print_esc(S("setlanguage"));

                    break;
                case wide_char_node:
                    print_esc(S("widechar"));

                    break;
                default:
                    print(S("[unknown extension!]"));

                    break;
            }

            break;
        default:
            // Command codes with no case here print a bracketed notice rather than failing.
            print(S("[unknown command code!]"));

            break;
    }
}

// Prints the current command inside braces on the diagnostic output. The mode is printed only when
// it differs from shown_mode, which is then updated so consecutive traces in one mode omit it.
void show_cur_cmd_chr() {
    begin_diagnostic();
    print_nl('{');
    if (mode() != shown_mode) {
        print_mode(mode());
        print(S(": "));
        shown_mode = mode();
    }
    print_cmd_chr(cur_cmd, cur_chr);
    print_char('}');
    end_diagnostic(false);
}

}  // namespace texwx
