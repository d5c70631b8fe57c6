#include "app/drop.h"

#include "app/main_window_state.h"

namespace qm {

std::vector<TFileResult> DropFileTarget1Drop(MainWindowState& state, TPipeline& pipeline,
                                             const std::vector<std::string>& dropped,
                                             TProgressLog& log) {
    // Refuse before ListBox1 changes: it still lists the drop that is running.
    if (pipeline.Running()) throw EPipelineBusy();
    state.ListBox1.clear();
    state.ListBox1.insert(state.ListBox1.end(), dropped.begin(), dropped.end());
    auto results = pipeline.ProcessList(state.ListBox1, log, TPipelineCaller::DropWindow);
    state.ListBox1.clear();
    return results;
}

}  // namespace qm
