#pragma once
// The data-set tool bar acts on the active MDI child through this interface.
// A data-bound window reports the state of its current data set and carries
// out the commands; which command is available in which state is decided
// here, once, for every window.

namespace lx::ui {

enum class DataSetCommand { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

struct DataSetState
{
    bool active = false;    // the data set is open
    bool bof = true;        // on the first row (or empty)
    bool eof = true;        // on the last row (or empty)
    bool canModify = false; // the window allows changes for this user
    bool editing = false;   // a row is being edited or inserted
    bool empty = true;
};

class IDataSetView
{
public:
    virtual ~IDataSetView() = default;
    virtual DataSetState dataSetState() const = 0;
    virtual void dataSetCommand(DataSetCommand command) = 0;
};

// Availability of a command in a state.
bool DataSetCommandEnabled(DataSetCommand command, const DataSetState &state);

} // namespace lx::ui
