// The program block: application, window style, main window, event loop.
#include "app/unit1.h"
#include "platform/widgets/application.h"
#include "platform/widgets/window_style.h"

int main(int argc, char** argv) {
    platform::Application application(argc, argv);
    platform::TrySetStyle(QStringLiteral("Metropolis UI Blue"), true);
    TForm1 window;
    platform::runGuarded([&window] { window.FormCreate(); });
    window.show();
    return application.exec();
}
