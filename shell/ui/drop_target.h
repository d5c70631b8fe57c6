#pragma once
// DropFileTarget1: makes a widget accept files dragged from the desktop
// (text/uri-list). The effect told to the source is copy, or link when the
// source offers only that; never move, whatever keys are held. The paths are
// read at the drop, in the order the source lists them, and handed on once
// the drop has completed, so the source is not kept waiting while they are
// processed.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

namespace qm {

class TDropFileTarget : public QObject {
    Q_OBJECT
  public:
    explicit TDropFileTarget(QObject* parent = nullptr);

    void SetTarget(QWidget* target);
    QWidget* Target() const { return target_; }

    // The dropped local file paths, in order.
    std::vector<std::string> Files;
    std::function<void(const std::vector<std::string>& files)> OnDrop;

    // The local file paths a drag carries (other URLs are left out).
    static std::vector<std::string> FilesOf(const QMimeData* data);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> target_;
};

}  // namespace qm
