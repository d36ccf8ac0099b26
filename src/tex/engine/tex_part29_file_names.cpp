// File names, the log file and \\input.
#include "tex/engine/tex_base.h"

namespace texwx {

// Both delimiters are positions inside the string being built, so they must be cleared before the
// first more_name call of each new name.
void begin_name() {
    area_delimiter = 0;
    ext_delimiter = 0;
}

// Appends each accepted character to the pool string under construction and returns false on a
// space, which ends the name without storing the space.
bool more_name(ASCII_code c) {
    bool Result;

    if (c == ' ')
        Result = false;
    else {
        str_room(1);
        append_char(c);
        // A '>' or ':' marks the end of the area part, and any dot seen so far is forgotten, so
        // only a dot after the area can start the extension. Example "a:b.c" traced:
        // area_delimiter becomes 2, then ext_delimiter becomes 4.
        if ((c == '>') || (c == ':')) {
            area_delimiter = cur_length();
            ext_delimiter = 0;
        } else if ((c == '.') && (ext_delimiter == 0))
            ext_delimiter = cur_length();
        Result = true;
    }
    return Result;
}

void end_name() {
    // Up to three strings (area, name, extension) are carved from the one pending string, so room
    // for three string numbers is checked first.
    if (str_ptr + 3 > max_strings) overflow(S("number of strings"), max_strings - init_str_ptr);
    if (area_delimiter == 0)
        cur_area = S("");
    else {
        cur_area = str_ptr;
        // Splits off the first area_delimiter characters as the area string by setting the next
        // string boundary, leaving the rest pending.
        str_start[str_ptr + 1] = str_start[str_ptr] + area_delimiter;
        incr(str_ptr);
    }
    if (ext_delimiter == 0) {
        cur_ext = S("");
        cur_name = make_string();
    } else {
        cur_name = str_ptr;
        // ext_delimiter counts from the start of the whole string, so the area length and the dot
        // are subtracted. For "a:b.c", 4-2-1 gives the name "b", and the extension ".c" keeps its
        // dot.
        str_start[str_ptr + 1] = str_start[str_ptr] + ext_delimiter - area_delimiter - 1;
        incr(str_ptr);
        cur_ext = make_string();
    }
}

void print_file_name(integer n, integer a, integer e) {
    slow_print(a);
    slow_print(n);
    slow_print(e);
}

// Concatenates area, name and extension into the 1-based name_of_file through xchr. Characters
// past file_name_size are counted in k but not stored, so an overlong name is cut off rather than
// overrunning the array.
void pack_file_name(str_number n, str_number a, str_number e) {
    integer k;
    ASCII_code c;
    pool_pointer j;

    k = 0;
    for (j = str_start[a]; j <= str_start[a + 1] - 1; incr(j)) {
        c = so(str_pool[j]);
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    for (j = str_start[n]; j <= str_start[n + 1] - 1; incr(j)) {
        c = so(str_pool[j]);
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    for (j = str_start[e]; j <= str_start[e + 1] - 1; incr(j)) {
        c = so(str_pool[j]);
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    if (k <= file_name_size)
        name_length = k;
    else
        name_length = file_name_size;
    // The unused tail of name_of_file is padded with spaces, so the fixed-size array holds nothing
    // left over from a longer earlier name.
    for (k = name_length + 1; k <= file_name_size; incr(k)) name_of_file[k] = ' ';
}

// Builds a format file name from three parts: the first n characters of TEX_format_default, then
// buffer[a..b], then the last format_ext_length characters of TEX_format_default as the extension.
void pack_buffered_name(small_number n, integer a, integer b) {
    integer k;
    ASCII_code c;
    integer j;

    // Moves b back so the buffered part plus prefix and extension fits in file_name_size and the
    // extension is never cut off.
    if (n + b - a + 1 + format_ext_length > file_name_size)
        b = a + file_name_size - n - 1 - format_ext_length;
    k = 0;
    for (j = 1; j <= n; incr(j)) {
        c = xord[TEX_format_default[j]];
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    for (j = a; j <= b; incr(j)) {
        c = buffer[j];
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    for (j = format_default_length - format_ext_length + 1; j <= format_default_length; incr(j)) {
        c = xord[TEX_format_default[j]];
        incr(k);
        if (k <= file_name_size) name_of_file[k] = xchr[c];
    }
    if (k <= file_name_size)
        name_length = k;
    else
        name_length = file_name_size;
    for (k = name_length + 1; k <= file_name_size; incr(k)) name_of_file[k] = ' ';
}

bool open_fmt_file() {
    bool Result;
    integer j;

    j = loc();
    // A leading '&' names a format. The name after it is tried as given and then under the format
    // area. On success loc ends past the name; on the default path j still holds the original loc,
    // so nothing is consumed.
    if (buffer[loc()] == '&') {
        incr(loc());
        j = loc();
        // Putting a space at buffer[last] stops the scan below at the line end even when the name
        // runs to the end of the line.
        buffer[last] = ' ';
        while (buffer[j] != ' ') incr(j);
        pack_buffered_name(0, loc(), j - 1);
        if (w_open_in(fmt_file)) goto found;
        pack_buffered_name(format_area_length, loc(), j - 1);
        if (w_open_in(fmt_file)) goto found;
        wake_up_terminal();
        wterm_ln("Sorry, I can't find that format; will try PLAIN.");
        update_terminal();
    }
    // With a=1 and b=0 the buffer loop is empty, so this packs the whole of TEX_format_default:
    // its area and base name, then its extension.
    pack_buffered_name(format_default_length - format_ext_length, 1, 0);
    if (!w_open_in(fmt_file)) {
        wake_up_terminal();
        wterm_ln("I can't find the PLAIN format file!");
        Result = false;
        return Result;
    }
found:
    loc() = j;
    Result = true;
    ;
    return Result;
}

str_number a_make_name_string(alpha_file&) {
    str_number Result;

    // The file argument is not used. All three variants build the string from name_of_file alone.
    Result = make_name_string();
    return Result;
}

str_number b_make_name_string(byte_file&) {
    str_number Result;

    Result = make_name_string();
    return Result;
}

str_number make_name_string() {
    str_number Result;
    integer k;

    // Returns '?' as a string number when the pool or string table is full, or when a string is
    // already being built (cur_length > 0), so that string is not mixed with the file name.
    if ((pool_ptr + name_length > pool_size) || (str_ptr == max_strings) || (cur_length() > 0))
        Result = '?';
    else {
        for (k = 1; k <= name_length; incr(k)) append_char(xord[name_of_file[k]]);
        Result = make_string();
    }
    return Result;
}

str_number w_make_name_string(word_file&) {
    str_number Result;

    Result = make_name_string();
    return Result;
}

void scan_file_name() {
    name_in_progress = true;
    begin_name();
    do {
        // Leading blank tokens are skipped after expansion, so spaces before the name never reach
        // more_name.
        get_x_token();
    } while (!(cur_cmd != spacer));
    while (true) {
        // A token that is not a plain character, or a code above 255, ends the name and is put
        // back for the caller to read. A space ends it too, but more_name swallows that space.
        if ((cur_cmd > other_char) || (cur_chr > 255)) {
            back_input();
            goto done;
        }
        if (!more_name(cur_chr)) goto done;
        get_x_token();
    }
done:
    end_name();
    name_in_progress = false;
}

// The area is always empty here, so the file goes to the current directory under job_name with
// extension s.
void pack_job_name(str_number s) {
    cur_area = S("");
    cur_ext = s;
    cur_name = job_name;
    pack_cur_name();
}

void prompt_file_name(str_number s, str_number e) {
    integer k;

    if (interaction == scroll_mode) wake_up_terminal();
    // Chooses between the read and write wording only by comparing s with the "input file name"
    // string.
    if (s == S("input file name"))
        print_err(S("I can't find file `"));
    else
        print_err(S("I can't write on file `"));
    print_file_name(cur_name, cur_area, cur_ext);
    print(S("'."));
    // Shows the input context only when an input file (default extension .tex) is missing.
    if (e == S(".tex")) show_context();
    print_nl(S("Please type another "));
    print(s);
    // Below scroll_mode there is no one to answer the prompt, so the run stops instead of waiting.
    if (interaction < scroll_mode) fatal_error(S("*** (job aborted, file error in nonstop mode)"));
    clear_terminal();
    prompt_input(S(": "));
    {
        begin_name();
        k = first;
        while ((buffer[k] == ' ') && (k < last)) incr(k);
        while (true) {
            if (k == last) goto done;
            if (!more_name(buffer[k])) goto done;
            incr(k);
        }
    done:
        end_name();
    }
    // The caller's default extension is used only when the user typed none.
    if (cur_ext == S("")) cur_ext = e;
    pack_cur_name();
}

void start_input() {
    scan_file_name();
    if (cur_ext == S("")) cur_ext = S(".tex");
    pack_cur_name();
    while (true) {
        begin_file_reading();
        if (a_open_in(cur_file())) goto done;
        // Only a name with no explicit area gets a second try under TEX_area. When both tries
        // fail, the name is prompted for again and the loop repeats.
        if (cur_area == S("")) {
            pack_file_name(cur_name, TEX_area, cur_ext);
            if (a_open_in(cur_file())) goto done;
        }
        end_file_reading();
        prompt_file_name(S("input file name"), S(".tex"));
    }
done:
    name() = a_make_name_string(cur_file());
    // The first file ever opened by \input fixes job_name, and the log is opened at that moment.
    if (job_name == 0) {
        job_name = cur_name;
        open_log_file();
    }
    // Breaks the terminal line when "(name" would pass max_print_line less two; otherwise a space
    // separates it from earlier output.
    if (term_offset + length(name()) > max_print_line - 2)
        print_ln();
    else if ((term_offset > 0) || (file_offset > 0))
        print_char(' ');
    print_char('(');
    incr(open_parens);
    slow_print(name());
    update_terminal();
    state() = new_line;
    // When the full-name string is the newest one in the pool, it is dropped after printing and
    // cur_name is used instead, so the pool does not grow by a full path for each \input.
    if (name() == str_ptr - 1) {
        flush_string();
        name() = cur_name;
    }
    {
        line = 1;
        // The result of reading the first line is ignored. An empty file still yields a line of
        // length zero.
        if (input_ln(cur_file(), false)) {
        }
        firm_up_the_line();
        // An inactive end_line_char means nothing is appended, so limit is stepped back one place.
        if (end_line_char_inactive())
            decr(limit());
        else
            buffer[limit()] = end_line_char();
        first = limit() + 1;
        loc() = start();
    }
}

void open_log_file() {
    integer old_setting;
    integer k;
    integer l;
    static const char months[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

    old_setting = selector;
    // With no \input yet, the log name falls back to the job name texput.
    if (job_name == 0) job_name = S("texput");
    pack_job_name(S(".log"));
    while (!a_open_out(log_file)) {
        // During the retry prompts only the terminal is written, since the log file is not open.
        selector = term_only;
        prompt_file_name(S("transcript file name"), S(".log"));
    }
    log_name = a_make_name_string(log_file);
    selector = log_only;
    log_opened = true;
    // The banner line.
    wlog("This is PlenkTeX, Version 3.1415926");
    slow_print(format_ident);
    print(S("  "));
    print_int(day());
    print_char(' ');
    // Each month takes three characters of months. Month m reads indexes 3m-3 to 3m-1, so m=2
    // prints months[3..5]. Out-of-range months print nothing.
    if (month() >= 1 && month() <= 12)
        for (k = 3 * month() - 2; k <= 3 * month(); incr(k)) wlog(months[k - 1]);
    print_char(' ');
    print_int(year());
    print_char(' ');
    // time() is split into two two-digit fields, quotient and remainder by 60, joined by a colon.
    print_two(time() / 60);
    print_char(':');
    print_two(time() % 60);
    // The first line of input.
    input_stack[input_ptr] = cur_input;
    print_nl(S("**"));
    l = input_stack[0].limit_field;
    // The end_line_char added to the first line is not echoed into the log.
    if (buffer[l] == end_line_char()) decr(l);
    for (k = 1; k <= l; incr(k)) print(buffer[k]);
    print_ln();
    selector = old_setting + 2;
}

}  // namespace texwx
