#pragma once
// What every question of a database shares in the one Lua state: the globals table
// (its own fields) with its metatable, and the string metatable. Question code can
// change them all (a global set with rawset, the globals' metatable replaced, a field
// of the string metatable set), and such a change would stay for every question after
// it. A snapshot records the shared state; restoring it puts back the same tables with
// the same fields, so a question starts from the state it would have had alone. The
// fields are recorded shallowly: a table they hold, such as `string`, is the same
// table afterwards, not a copy.

namespace qm {

class SharedStateSnapshot {
public:
    // Holds nothing; restoring it changes nothing.
    SharedStateSnapshot() = default;
    SharedStateSnapshot(SharedStateSnapshot&& other) noexcept;
    SharedStateSnapshot& operator=(SharedStateSnapshot&& other) noexcept;
    SharedStateSnapshot(const SharedStateSnapshot&) = delete;
    SharedStateSnapshot& operator=(const SharedStateSnapshot&) = delete;
    ~SharedStateSnapshot();

    // The shared state of the engine's Lua state as it is now (empty without a state).
    static SharedStateSnapshot record();
    void restore() const;

private:
    explicit SharedStateSnapshot(int ref) : ref(ref) {}
    int ref = -2; // registry reference to the recorded tables
};

} // namespace qm
