/*
 * Runs the engine without a format over in-memory files and one terminal line, serving those files
 * to the engine through its file-provider interface. The constructor registers the harness as
 * provider and installs a get_next hook that counts calls and can end the run after a budget. It
 * then starts initex, adds an endtest marker primitive, sets the plain TeX category codes and
 * readies the input stack with the first terminal line. expand_all expands tokens up to that
 * marker, carrying out definitions and collecting everything else as text. The provider, the hook
 * and the engine tables are all global, so the destructor detaches the provider and the hook.
 */
#include "tex_initex/tex_initex_harness.h"

namespace texwx {

namespace {
long hook_counter = 0;
long hook_budget = 0;
// Called by get_next on each token fetch; once a positive budget is exceeded it ends the run with
// exit code 2, and a budget of zero or less means no limit.
void counting_hook()
{
    ++hook_counter;
    if (hook_budget > 0 && hook_counter > hook_budget)
        tex_throw_exit(2);
}
// expand_all stops only at a relax command that carries this modifier.
constexpr halfword end_test_chr = 1000;
} // namespace

long InitexHarness::hook_calls()
{
    return hook_counter;
}
void InitexHarness::set_token_budget(long calls)
{
    hook_budget = calls;
}

InitexHarness::InitexHarness(std::string source, std::string terminal_line)
    : terminal_line_(std::move(terminal_line) + "\n")
{
    files_["texput.tex"] = std::move(source);
    texio_close_all();
    set_tex_file_provider(this);
    hook_counter = 0;
    set_get_next_hook(&counting_hook);

    if (!initex_start())
        throw 1;
    // The marker that ends expand_all: a relax with its own modifier.
    str_room(7);
    for (const char* c = "endtest"; *c != 0; ++c)
        append_char(static_cast<unsigned char>(*c));
    // Lifts the lock so that primitive can enter the new name into the hash table, then sets it
    // again.
    no_new_control_sequence = false;
    primitive(make_string(), relax, end_test_chr);
    no_new_control_sequence = true;
    // Counting the marker among the initial strings places it below init_str_ptr together with the
    // fixed strings.
    init_str_ptr = str_ptr;
    init_pool_ptr = pool_ptr;
    // The category codes that plain TeX gives the special characters.
    cat_code('{') = left_brace;
    cat_code('}') = right_brace;
    cat_code('$') = math_shift;
    cat_code('&') = tab_mark;
    cat_code('#') = mac_param;
    cat_code('^') = sup_mark;
    cat_code('_') = sub_mark;
    cat_code('~') = active_char;
    // Character 011 (octal, the tab character) counts as a space.
    cat_code(011) = spacer;

    // The print selector and the job, as the main body starts them.
    t_open_out();
    interaction = error_stop_mode;
    selector = term_only;
    tally = 0;
    term_offset = 0;
    file_offset = 0;
    job_name = 0;
    name_in_progress = false;
    log_opened = false;
    output_file_name = 0;
    // The input routines.
    input_ptr = 0;
    max_in_stack = 0;
    in_open = 0;
    open_parens = 0;
    max_buf_stack = 0;
    param_ptr = 0;
    max_param_stack = 0;
    for (integer k = 0; k <= buf_size; ++k)
        buffer[k] = 0;
    scanner_status = normal;
    warning_index = null;
    first = 1;
    state() = new_line;
    start() = 1;
    index() = 0;
    line = 0;
    name() = 0;
    force_eof = false;
    align_state = 1000000;
    // Reads the terminal line from the TTY: stream that open serves; a failure throws, as a failed
    // initex_start does.
    if (!init_terminal())
        throw 1;
    // limit points at the end of the line just read; it is pulled back by one when the end-line
    // character is inactive, and otherwise that character is stored there.
    limit() = last;
    first = last + 1;
    if (end_line_char_inactive())
        decr(limit());
    else
        buffer[limit()] = end_line_char();
    // Batch mode from the start: nothing is ever read from the terminal again.
    interaction = batch_mode;
    selector = no_print;
    history = spotless;
}

InitexHarness::~InitexHarness()
{
    texio_close_all();
    set_tex_file_provider(nullptr);
    set_get_next_hook(nullptr);
}

void InitexHarness::add_file(const std::string& name, std::string contents)
{
    files_[name] = std::move(contents);
}

// Returns the characters of the string still being built, from str_start[str_ptr] to pool_ptr, and
// discards them by resetting pool_ptr, leaving str_ptr unchanged.
std::string InitexHarness::take_current_string()
{
    std::string text;
    for (pool_pointer k = str_start[str_ptr]; k < pool_ptr; ++k)
        text.push_back(static_cast<char>(str_pool[k]));
    pool_ptr = str_start[str_ptr];
    return text;
}

std::string InitexHarness::expand_all()
{
    std::string result;
    while (true) {
        get_x_token();
        // The loop ends only at the endtest marker or through the hook's budget exit.
        if (cur_cmd == relax && cur_chr == end_test_chr)
            break;
        if (cur_cmd == def) {
            // The def modifier encodes the variant: an odd value means global, and 2 or above
            // means the body is expanded.
            bool global = odd(cur_chr);
            bool xpand = cur_chr >= 2;
            // As \def itself reads its name: anything but a control sequence is put back
            // and \inaccessible defined instead. Control sequence 0 is no slot of the
            // table: what a run writes there no later run resets.
            get_r_token();
            pointer p = cur_cs;
            scan_toks(true, xpand);
            if (global)
                geq_define(p, call, def_ref);
            else
                eq_define(p, call, def_ref);
            continue;
        }
        // A control sequence is appended as print_cs prints it, and a character token adds its
        // character code.
        if (cur_cs != 0) {
            result += printed([] { print_cs(cur_cs); });
        } else {
            result.push_back(static_cast<char>(cur_chr));
        }
    }
    return result;
}

// Every open for reading is recorded by name; TTY: gives the terminal stream for writing, or a
// fresh copy of the terminal line for reading.
std::basic_ios<char>* InitexHarness::open(const char* name, int mode)
{
    std::string n(name);
    if ((mode & texio_mode_read) != 0)
        read_opens_.push_back(n);
    if (n == "TTY:") {
        if ((mode & texio_mode_write) != 0)
            return &terminal_;
        streams_.push_back(std::make_unique<std::stringstream>(terminal_line_));
        return streams_.back().get();
    }
    // Everything up to the last colon is dropped, so an area prefix does not affect the lookup.
    std::string::size_type colon = n.rfind(':');
    if (colon != std::string::npos)
        n.erase(0, colon + 1);
    // Only the log file can be written; other writes, and names that were never added, return
    // nullptr, so the engine sees the open fail.
    if (n == "texput.log" && (mode & texio_mode_write) != 0)
        return &log_;
    auto it = files_.find(n);
    if (it == files_.end() || (mode & texio_mode_read) == 0)
        return nullptr;
    // Each read gets its own stream over a copy of the contents, owned by streams_ until it is
    // closed.
    streams_.push_back(std::make_unique<std::stringstream>(it->second));
    return streams_.back().get();
}

// Frees a stream opened for reading; terminal_ and log_ are members and not in streams_, so
// closing them does nothing.
void InitexHarness::close(std::basic_ios<char>* stream)
{
    for (auto it = streams_.begin(); it != streams_.end(); ++it)
        if (it->get() == stream) {
            streams_.erase(it);
            return;
        }
}

} // namespace texwx
