#pragma once

#include <functional>

class QWidget;

// Runs action on the next modal dialog as soon as it is open (from the event loop).
void onNextModal(std::function<void(QWidget *)> action);
