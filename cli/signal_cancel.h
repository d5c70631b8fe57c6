#pragma once
// A signal stops the file in progress the way the window's Cancel does.

#include <atomic>

#include "app/pipeline.h"
#include "cli/terminal.h"

namespace qm {

class CancelPipelineOnSignal : public CancelOnSignal {
public:
    explicit CancelPipelineOnSignal(FilePipeline& pipeline) : CancelOnSignal(&cancelRunning) {
        running().store(&pipeline);
    }
    ~CancelPipelineOnSignal() { running().store(nullptr); }

private:
    // Reached from the signal handler, so a lock-free global, set first in
    // the constructor and never from the handler.
    static std::atomic<FilePipeline*>& running() {
        static std::atomic<FilePipeline*> pipeline{nullptr};
        return pipeline;
    }
    static void cancelRunning() {
        if (FilePipeline* p = running().load()) p->requestCancel();
    }
};

}  // namespace qm
