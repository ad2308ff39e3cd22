#include "inspector/window/paste_context_inspector_window.h"

#include "inspector/window/paste_context_inspector_view.h"

#include <QVBoxLayout>

namespace tavrel {

PasteContextInspectorWindow::PasteContextInspectorWindow(PasteContextInspectorModel* model,
                                                         const QString& snapshotsFolder,
                                                         ApplicationIcons* applicationIcons,
                                                         QThreadPool& workers, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_view(
          new PasteContextInspectorView(model, snapshotsFolder, applicationIcons, workers, this)) {
    setObjectName(QStringLiteral("pasteContextInspector"));
    setWindowTitle(QStringLiteral("Paste Context Inspector"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(560, 760);
}

} // namespace tavrel
