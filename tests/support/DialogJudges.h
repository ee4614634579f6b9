// The single judgements of how a shown window lays out its controls, each
// adding one line per fault it finds; DialogFit.cpp runs them over every
// page of a window.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

// A control taller than it asks to be on a page given more room than it
// asks for (a slider pulled over a page as tall as its stack's tallest), or
// a layout that leaves empty bands between its controls (a page whose few
// controls are spread over a taller sibling's height).
void StretchedControls(QWidget* pWindow, std::vector<std::string>* faults);
// A button alone in its row or a number box stretched across room it does
// not need (a lone button spanning the page, a three-digit box as wide as a
// list).
void WidenedControls(QWidget* pWindow, std::vector<std::string>* faults);
void SpreadLayouts(QWidget* pWindow, std::vector<std::string>* faults);

// A value shown or set without a caption beside it: a slider, spin box,
// combo box, text field or a number on its own.
void UnlabelledValues(QWidget* pWindow, std::vector<std::string>* faults);

// How a fault names a control: its class and its name or text.
std::string ControlName(const QWidget* pWidget);

// The window's own widgets of a kind: not those of a window it owns (a
// dialog opened from it), which stand and are judged apart.
template <class Widget>
std::vector<Widget*> OwnWidgets(const QWidget* pWindow)
{
    std::vector<Widget*> own;
    for (Widget* widget : pWindow->findChildren<Widget*>())
        if (widget->window() == pWindow)
            own.push_back(widget);
    return own;
}

// Parts of a control that it sizes itself (a spin box's text, a tab bar's
// scroll buttons), judged with their control.
bool IsPartOfControl(const QWidget* pWidget);

} // namespace testsupport
