// Another program to drag files from, as a file manager does: a window
// titled "drag source" that starts a drag of the files named on its command
// line (text/uri-list, copy or move offered) when the mouse is pressed on it,
// prints the action the target chose once the drag has ended, and on stderr
// each action the target under the pointer offers meanwhile ("offered copy"),
// so a test can let go only once the target has answered.
//
//   drag_source FILE...

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <filesystem>

namespace {

const char* name(Qt::DropAction action) {
    return action == Qt::CopyAction   ? "copy"
           : action == Qt::MoveAction ? "move"
           : action == Qt::LinkAction ? "link"
                                      : "ignored";
}

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("drag source"));
        setFixedSize(120, 80);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::blue);
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            std::fprintf(stderr, "offered %s\n", name(action));
            std::fflush(stderr);
        });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", name(done));
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Offered as a file manager offers them: the names' bytes, escaped byte
    // by byte, so that a name that is not UTF-8 stays itself.
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i) {
        QByteArray path(argv[i]);
        if (!path.startsWith('/'))
            path = QByteArray::fromStdString(std::filesystem::current_path().string()) + '/' + path;
        urls << QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
    }
    DragSource source(urls);
    source.move(40, 40);
    source.show();
    return app.exec();
}
