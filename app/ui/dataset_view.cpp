/*
 * Maps a data set's reported state to whether a tool-bar command is available, so windows only
 * report state and this rule stays in one place.
 */
#include "app/ui/dataset_view.h"

namespace lx::ui {

bool DataSetCommandEnabled(DataSetCommand command, const DataSetState &s)
{
    // A closed data set disables every command, Refresh included.
    if (!s.active)
        return false;
    switch (command) {
    case DataSetCommand::First:
    case DataSetCommand::Prior:
        return !s.bof;
    case DataSetCommand::Next:
    case DataSetCommand::Last:
        return !s.eof;
    case DataSetCommand::Insert:
        return s.canModify;
    case DataSetCommand::Delete:
        return s.canModify && !s.empty;
    case DataSetCommand::Edit:
        // Edit needs a row and no edit or insert already under way.
        return s.canModify && !s.editing && !s.empty;
    case DataSetCommand::Post:
    case DataSetCommand::Cancel:
        return s.editing;
    case DataSetCommand::Refresh:
        return true;
    }
    return false;
}

} // namespace lx::ui
