// The table of equivalents and its parameters.
#include "tex/engine/tex_base.h"

namespace texwx {

// The date and time are fixed (noon, 4 July 1776): runs must not depend on the clock.
void fix_date_and_time() {
    // time is counted in minutes, so 12 * 60 = 720.
    time() = 12 * 60;
    day() = 4;
    month() = 7;
    year() = 1776;
}

// Prints the control-sequence name for a glue parameter code relative to glue_base, as
// show_region_3 passes it; codes not listed print a bracketed marker, so any integer may be
// passed.
void print_skip_param(integer n) {
    switch (n) {
        case line_skip_code:
            print_esc(S("lineskip"));

            break;
        case baseline_skip_code:
            print_esc(S("baselineskip"));

            break;
        case par_skip_code:
            print_esc(S("parskip"));

            break;
        case above_display_skip_code:
            print_esc(S("abovedisplayskip"));

            break;
        case below_display_skip_code:
            print_esc(S("belowdisplayskip"));

            break;
        case above_display_short_skip_code:
            print_esc(S("abovedisplayshortskip"));

            break;
        case below_display_short_skip_code:
            print_esc(S("belowdisplayshortskip"));

            break;
        case left_skip_code:
            print_esc(S("leftskip"));

            break;
        case right_skip_code:
            print_esc(S("rightskip"));

            break;
        case top_skip_code:
            print_esc(S("topskip"));

            break;
        case split_top_skip_code:
            print_esc(S("splittopskip"));

            break;
        case tab_skip_code:
            print_esc(S("tabskip"));

            break;
        case space_skip_code:
            print_esc(S("spaceskip"));

            break;
        case xspace_skip_code:
            print_esc(S("xspaceskip"));

            break;
        case par_fill_skip_code:
            print_esc(S("parfillskip"));

            break;
        // The mu-skip codes come last, matching show_region_3, which prints codes from
        // thin_mu_skip_code upward in mu.
        case thin_mu_skip_code:
            print_esc(S("thinmuskip"));

            break;
        case med_mu_skip_code:
            print_esc(S("medmuskip"));

            break;
        case thick_mu_skip_code:
            print_esc(S("thickmuskip"));

            break;
        // An unknown code prints a marker instead of calling confusion, so a diagnostic listing
        // carries on.
        default:
            print(S("[unknown glue parameter!]"));

            break;
    }
}

// Prints the name of an integer parameter from its code relative to int_base, as show_region_5
// passes it; codes not listed print a bracketed marker.
void print_param(integer n) {
    switch (n) {
        case pretolerance_code:
            print_esc(S("pretolerance"));

            break;
        case tolerance_code:
            print_esc(S("tolerance"));

            break;
        case line_penalty_code:
            print_esc(S("linepenalty"));

            break;
        case hyphen_penalty_code:
            print_esc(S("hyphenpenalty"));

            break;
        case ex_hyphen_penalty_code:
            print_esc(S("exhyphenpenalty"));

            break;
        case club_penalty_code:
            print_esc(S("clubpenalty"));

            break;
        case widow_penalty_code:
            print_esc(S("widowpenalty"));

            break;
        case display_widow_penalty_code:
            print_esc(S("displaywidowpenalty"));

            break;
        case broken_penalty_code:
            print_esc(S("brokenpenalty"));

            break;
        case bin_op_penalty_code:
            print_esc(S("binoppenalty"));

            break;
        case rel_penalty_code:
            print_esc(S("relpenalty"));

            break;
        case pre_display_penalty_code:
            print_esc(S("predisplaypenalty"));

            break;
        case post_display_penalty_code:
            print_esc(S("postdisplaypenalty"));

            break;
        case inter_line_penalty_code:
            print_esc(S("interlinepenalty"));

            break;
        case double_hyphen_demerits_code:
            print_esc(S("doublehyphendemerits"));

            break;
        case final_hyphen_demerits_code:
            print_esc(S("finalhyphendemerits"));

            break;
        case adj_demerits_code:
            print_esc(S("adjdemerits"));

            break;
        case mag_code:
            print_esc(S("mag"));

            break;
        case delimiter_factor_code:
            print_esc(S("delimiterfactor"));

            break;
        case looseness_code:
            print_esc(S("looseness"));

            break;
        case time_code:
            print_esc(S("time"));

            break;
        case day_code:
            print_esc(S("day"));

            break;
        case month_code:
            print_esc(S("month"));

            break;
        case year_code:
            print_esc(S("year"));

            break;
        case show_box_breadth_code:
            print_esc(S("showboxbreadth"));

            break;
        case show_box_depth_code:
            print_esc(S("showboxdepth"));

            break;
        case hbadness_code:
            print_esc(S("hbadness"));

            break;
        case vbadness_code:
            print_esc(S("vbadness"));

            break;
        case pausing_code:
            print_esc(S("pausing"));

            break;
        case tracing_online_code:
            print_esc(S("tracingonline"));

            break;
        case tracing_macros_code:
            print_esc(S("tracingmacros"));

            break;
        case tracing_stats_code:
            print_esc(S("tracingstats"));

            break;
        case tracing_paragraphs_code:
            print_esc(S("tracingparagraphs"));

            break;
        case tracing_pages_code:
            print_esc(S("tracingpages"));

            break;
        case tracing_output_code:
            print_esc(S("tracingoutput"));

            break;
        case tracing_lost_chars_code:
            print_esc(S("tracinglostchars"));

            break;
        case tracing_commands_code:
            print_esc(S("tracingcommands"));

            break;
        case tracing_restores_code:
            print_esc(S("tracingrestores"));

            break;
        case uc_hyph_code:
            print_esc(S("uchyph"));

            break;
        case output_penalty_code:
            print_esc(S("outputpenalty"));

            break;
        case max_dead_cycles_code:
            print_esc(S("maxdeadcycles"));

            break;
        case hang_after_code:
            print_esc(S("hangafter"));

            break;
        case floating_penalty_code:
            print_esc(S("floatingpenalty"));

            break;
        case global_defs_code:
            print_esc(S("globaldefs"));

            break;
        // The name printed for cur_fam_code is \fam, not a name built from the code's own name.
        case cur_fam_code:
            print_esc(S("fam"));

            break;
        case escape_char_code:
            print_esc(S("escapechar"));

            break;
        case default_hyphen_char_code:
            print_esc(S("defaulthyphenchar"));

            break;
        case default_skew_char_code:
            print_esc(S("defaultskewchar"));

            break;
        case end_line_char_code:
            print_esc(S("endlinechar"));

            break;
        case new_line_char_code:
            print_esc(S("newlinechar"));

            break;
        case language_code:
            print_esc(S("language"));

            break;
        case left_hyphen_min_code:
            print_esc(S("lefthyphenmin"));

            break;
        case right_hyphen_min_code:
            print_esc(S("righthyphenmin"));

            break;
        case holding_inserts_code:
            print_esc(S("holdinginserts"));

            break;
        case error_context_lines_code:
            print_esc(S("errorcontextlines"));

            break;
        default:
            print(S("[unknown integer parameter!]"));

            break;
    }
}

// Opens a tracing block by saving selector in old_setting; when tracingonline is not positive and
// output goes to both terminal and log, selector is decremented, which in TeX's selector numbering
// sends the trace to the log only.
void begin_diagnostic() {
    old_setting = selector;
    if ((tracing_online() <= 0) && (selector == term_and_log)) {
        decr(selector);
        if (history == spotless) history = warning_issued;
    }
}

// Must follow begin_diagnostic, since it restores the selector saved in old_setting; blocks cannot
// nest, because a second begin_diagnostic would overwrite old_setting.
void end_diagnostic(bool blank_line) {
    print_nl(S(""));
    // blank_line adds one empty line after the trace.
    if (blank_line) print_ln();
    selector = old_setting;
}

// Prints the name of a dimen parameter from its code relative to dimen_base, as show_region_6
// passes it; codes not listed print a bracketed marker.
void print_length_param(integer n) {
    switch (n) {
        case par_indent_code:
            print_esc(S("parindent"));

            break;
        case math_surround_code:
            print_esc(S("mathsurround"));

            break;
        case line_skip_limit_code:
            print_esc(S("lineskiplimit"));

            break;
        case hsize_code:
            print_esc(S("hsize"));

            break;
        case vsize_code:
            print_esc(S("vsize"));

            break;
        case max_depth_code:
            print_esc(S("maxdepth"));

            break;
        case split_max_depth_code:
            print_esc(S("splitmaxdepth"));

            break;
        case box_max_depth_code:
            print_esc(S("boxmaxdepth"));

            break;
        case hfuzz_code:
            print_esc(S("hfuzz"));

            break;
        case vfuzz_code:
            print_esc(S("vfuzz"));

            break;
        case delimiter_shortfall_code:
            print_esc(S("delimitershortfall"));

            break;
        case null_delimiter_space_code:
            print_esc(S("nulldelimiterspace"));

            break;
        case script_space_code:
            print_esc(S("scriptspace"));

            break;
        case pre_display_size_code:
            print_esc(S("predisplaysize"));

            break;
        case display_width_code:
            print_esc(S("displaywidth"));

            break;
        case display_indent_code:
            print_esc(S("displayindent"));

            break;
        case overfull_rule_code:
            print_esc(S("overfullrule"));

            break;
        case hang_indent_code:
            print_esc(S("hangindent"));

            break;
        case h_offset_code:
            print_esc(S("hoffset"));

            break;
        case v_offset_code:
            print_esc(S("voffset"));

            break;
        case emergency_stretch_code:
            print_esc(S("emergencystretch"));

            break;
        default:
            print(S("[unknown dimen parameter!]"));

            break;
    }
}

}  // namespace texwx
