#pragma once
// Makes a widget accept files dragged from the desktop (text/uri-list). The
// effect told to the source is copy, or link when the source offers only
// that; never move, whatever keys are held. The paths are read at the drop,
// in the order the source lists them, and handed on once the drop has
// completed, so the source is not kept waiting while they are processed.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace qm {

class DropArea : public QObject {
    Q_OBJECT
  public:
    explicit DropArea(QObject* parent = nullptr);

    void setTarget(QWidget* target);

    // Runs after each drop with the dropped local file paths, in order.
    std::function<void(const std::vector<std::string>& files)> onDrop;

    // Why drops are not taken now; empty while they are. A refused drag is
    // shown as one that cannot be dropped, and a drop made all the same
    // goes to onRefused instead of onDrop.
    std::function<std::string()> refusal;
    std::function<void(const std::string& why, const std::vector<std::string>& files)> onRefused;

    // Runs after a drop whose files could no longer be read: the program
    // they came from ended, or did not answer in time, once it let go.
    std::function<void()> onLost;

    // While files are dragged over the target (true when they would be
    // taken), and once they have left or were dropped.
    enum class Hover { None, Accepting, Refusing };
    std::function<void(Hover hover, const std::string& why)> onHover;

    // The local file paths a drag carries, as the file system's bytes, each
    // as the list names it (nothing resolved); URIs of another host or
    // scheme are left out.
    static std::vector<std::string> filesOf(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void hover(Hover state, const std::string& why = {});
    std::string refused() const { return refusal ? refusal() : std::string(); }

    QPointer<QWidget> target_;
    Hover hover_ = Hover::None;
};

}  // namespace qm
