#include "Form/MarkLabelMenu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <string>

#include "Engine/Mark/MarkControl.h"
#include "View/MarkView.h"

namespace {

void SetLabelOnSelection(TMarkViewControl& control, const std::string& label) {
    MarkObject& marks = *control.GetMarks();
    const std::vector<MarkItem*> selected = marks.GetSelection();
    MarkBracket bracket(marks);
    for (MarkItem* mark : selected) {
        control.SetMarkLabel(mark->GetIndex(), label);
    }
}

}  // namespace

void FillMarkLabelMenu(QMenu& menu, TMarkViewControl& control) {
    menu.clear();
    const TLabelList* labels = control.GetLabels();
    const int32_t count = labels != nullptr ? labels->Count() : 0;
    menu.setEnabled(count > 0);
    for (int32_t i = 0; i < std::min<int32_t>(count, kLabelMenuMaxItems); ++i) {
        const std::string label = *labels->Get(i);
        QString caption = QString::fromStdString(label);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu.addAction(caption);
        QObject::connect(action, &QAction::triggered, &menu,
                         [&control, label] { SetLabelOnSelection(control, label); });
    }
}
