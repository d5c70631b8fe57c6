#pragma once
// The drop target's handler: the dropped paths go into ListBox1 and run through
// the pipeline in order. An error ends the rest of the drop and leaves ListBox1
// as it was until the next drop.

#include <string>
#include <vector>

#include "app/pipeline.h"

namespace qm {

class MainWindowState;

// Throws EPipelineBusy, without touching ListBox1, while a run is in progress.
std::vector<TFileResult> DropFileTarget1Drop(MainWindowState& state, TPipeline& pipeline,
                                             const std::vector<std::string>& dropped,
                                             TProgressLog& log);

}  // namespace qm
