/*
 * Runs file jobs one at a time on a worker std::thread, each against its own copy of the settings.
 * submit queues a job, and startNext moves the first still-wanted one into current_, copies the
 * settings and starts the worker. The worker's end comes back to the runner's thread as a queued
 * call to ended, which joins the thread, wipes the copy, calls the job's onEnd and starts the next
 * job. GuiPrompts carries the pipeline's questions to the runner's thread and blocks the worker
 * until they are answered, while ViewProxy carries log and progress calls there without blocking.
 */
#include "app/ui/file_runner.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "cipher/secure.h"
#include "shell/prompts.h"

namespace qm {

namespace {
// The view hears of progress at most this often; a fast file would
// otherwise flood the GUI thread.
constexpr auto kProgressEvery = std::chrono::milliseconds(25);

// Zeroes in place every settings text the table marks secret, so a password copied into the
// snapshot does not linger between jobs or after the runner.
void wipeSecrets(Settings& settings) {
    for (const SettingEntry& entry : kSettingsTable)
        if (entry.secret) cipher::secureZero(entry.text(settings));
}
}  // namespace

// The prompts of a job, asked on the GUI thread while the worker waits. A
// runner that goes while a question is open stops waiting: the answer is a
// cancel.
class FileRunner::GuiPrompts : public Prompts {
public:
    // home_ is the object whose thread asks the questions: the runner itself.
    GuiPrompts(QObject* home, Prompts& prompts) : home_(home), prompts_(prompts) {}

    // Wakes any worker blocked in ask, and makes every later ask return its ifAbandoned value;
    // nothing clears it again.
    void abandon() {
        std::lock_guard lock(m_);
        abandoned_ = true;
        answered_.notify_all();
    }
    // While on, a new question is answered with a cancel at once: the file
    // was told to stop, so nobody should be asked on its behalf.
    void refuse(bool on) {
        // Turned on by cancel and off by startNext before each job.
        std::lock_guard lock(m_);
        refusing_ = on;
    }
    // Atomic because the worker sets it while the GUI thread reads it.
    bool asking() const { return asking_.load(); }

    MsgResult messageBox(const std::string& text, const std::string& title, MsgIcon icon,
                         MsgButtons buttons) override {
        // A refused or abandoned box answers Ok when Ok is its only button, otherwise No.
        return ask<MsgResult>([=, this] { return prompts_.messageBox(text, title, icon, buttons); },
                              buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::No);
    }
    std::optional<std::string> enterPassword(const std::string& caption, const std::string& initial,
                                             bool allowEmpty) override {
        return ask<std::optional<std::string>>(
            [=, this] { return prompts_.enterPassword(caption, initial, allowEmpty); }, std::nullopt);
    }
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& preselect) override {
        return ask<std::optional<std::string>>(
            [=, this] { return prompts_.selectFolder(title, preselect); }, std::nullopt);
    }

private:
    template <class T>
    T ask(std::function<T()> question, T ifAbandoned) {
        // Asked on the home thread itself, the question runs directly; posting it and waiting
        // there would block the very thread that must answer.
        if (QThread::currentThread() == home_->thread()) return question();
        struct Answer {
            std::optional<T> value;
        };
        {
            std::lock_guard lock(m_);
            // A refused question is answered before anything is posted.
            if (refusing_ || abandoned_) return ifAbandoned;
        }
        asking_ = true;
        // Clears asking_ on every way out of ask, exceptions included.
        struct Asked {
            std::atomic<bool>& flag;
            ~Asked() { flag = false; }
        } asked{asking_};
        // Shared, so the posted call still has somewhere to write if the worker has stopped
        // waiting.
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            home_,
            [this, answer, question] {
                T value = question();
                // Locked only after the prompt returns, so m_ is not held while a dialog is open.
                std::lock_guard lock(m_);
                answer->value = std::move(value);
                answered_.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(m_);
        // Only an answer or abandon ends the wait; refuse affects new questions, not one already
        // open.
        answered_.wait(lock, [&] { return answer->value.has_value() || abandoned_; });
        // When an answer and abandon both arrived, the answer wins.
        return answer->value ? std::move(*answer->value) : ifAbandoned;
    }

    QObject* home_;
    Prompts& prompts_;
    std::mutex m_;
    std::condition_variable answered_;
    bool abandoned_ = false;
    bool refusing_ = false;
    std::atomic<bool> asking_{false};
};

// The job's view, seen from the worker: each call goes to the GUI thread in
// order; progress now and then.
class FileRunner::ViewProxy : public ProgressLog {
public:
    ViewProxy(QObject* home, ProgressLog* view) : home_(home), view_(view) {}

    void clear() override {
        post([](ProgressLog& v) { v.clear(); });
    }
    void add(const std::string& line) override {
        post([line](ProgressLog& v) { v.add(line); });
    }
    void fileStarted(const std::string& path) override {
        post([path](ProgressLog& v) { v.fileStarted(path); });
    }
    void fileEnded(const FileResult& result) override {
        post([result](ProgressLog& v) { v.fileEnded(result); });
    }
    void progress(std::uint64_t done, std::uint64_t total) override {
        const auto now = std::chrono::steady_clock::now();
        // Drops a call when less than 25 ms have passed since the last one sent, unless done has
        // reached total, so the final count always gets through; last_ starts at the clock's
        // epoch, so the first call passes.
        if (done < total && now - last_ < kProgressEvery) return;
        last_ = now;
        post([done, total](ProgressLog& v) { v.progress(done, total); });
    }

private:
    template <class F>
    void post(F call) {
        // With no view, every call is dropped.
        if (!view_) return;
        QMetaObject::invokeMethod(
            home_, [view = view_, call = std::move(call)] { call(*view); }, Qt::QueuedConnection);
    }

    QObject* home_;
    ProgressLog* view_;
    std::chrono::steady_clock::time_point last_{};
};

FileRunner::FileRunner(const Settings& settings, Prompts& prompts, QObject* parent)
    : QObject(parent),
      settings_(settings),
      prompts_(std::make_unique<GuiPrompts>(this, prompts)),
      pipeline_(std::make_unique<FilePipeline>(snapshot_, *prompts_)) {}

FileRunner::~FileRunner() {
    // Stops first, so the worker no longer reads the snapshot that is wiped.
    stop();
    wipeSecrets(snapshot_);
}

void FileRunner::stop() {
    // Cleared first, so no waiting job starts and onIdle is not called.
    waiting_.clear();
    onIdle = nullptr;
    if (!worker_.joinable()) return;
    // abandon wakes a worker blocked on a question; otherwise the join would wait for an answer
    // that needs this very thread.
    pipeline_->requestCancel();
    prompts_->abandon();
    worker_.join();
}

void FileRunner::submit(FileJob job) {
    waiting_.push_back(std::move(job));
    if (!running()) startNext();
}

void FileRunner::cancel() {
    // Only the running job is cancelled; waiting jobs stay queued and run after it.
    if (!running()) return;
    pipeline_->requestCancel();
    prompts_->refuse(true);
}

bool FileRunner::asking() const { return running() && prompts_->asking(); }

void FileRunner::dropWaiting(bool keepHandedOver) {
    // With keepHandedOver false every waiting job goes; with true only jobs marked handedOver
    // stay.
    std::erase_if(waiting_, [&](const FileJob& j) { return !(keepHandedOver && j.handedOver); });
}

void FileRunner::startNext() {
    while (!running() && !waiting_.empty()) {
        FileJob job = std::move(waiting_.front());
        waiting_.pop_front();
        // A job whose stillWanted returns false is dropped unrun; one without stillWanted always
        // runs.
        if (job.stillWanted && !job.stillWanted()) continue;
        current_ = std::move(job);
    }
    // An empty queue leaves the runner idle, and onIdle hears of it.
    if (!running()) {
        if (onIdle) onIdle();
        return;
    }
    // The copy is taken on the runner's thread, before the worker exists.
    wipeSecrets(snapshot_);
    snapshot_ = settings_;
    // Clears the refusal a cancel left behind for the previous job.
    prompts_->refuse(false);
    worker_ = std::thread([this] {
        ViewProxy view(this, current_->view);
        JobEnd end = runFileJob(*pipeline_, *current_, view);
        // Until ended runs, current_ still holds the job, so running() stays true and a submit
        // only queues.
        QMetaObject::invokeMethod(
            this, [this, end = std::move(end)]() mutable { ended(std::move(end)); },
            Qt::QueuedConnection);
    });
}

void FileRunner::ended(JobEnd end) {
    // The worker has already posted its last call, so this join returns promptly.
    worker_.join();
    wipeSecrets(snapshot_);
    // current_ is reset before onEnd, so onEnd sees running() false; a submit from there starts
    // its job at once, hence the check below.
    FileJob job = std::move(*current_);
    current_.reset();
    if (job.onEnd) {
        try {
            job.onEnd(end);
        } catch (const std::exception& e) {
            // An exception from onEnd goes to onError when one is set and is dropped otherwise;
            // the queue carries on either way.
            if (onError) onError(e.what());
        }
    }
    if (!running()) startNext();
}

}  // namespace qm
