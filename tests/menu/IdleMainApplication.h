#pragma once
// Stands in for the menu window where nothing may happen: commands do
// nothing, the project is a fresh one. Shared by the link handlers'
// benchmark and fuzzer (the tests record the commands instead).

#include "menu/LumivoxMainApplicationInt.h"
#include "project/MenuProject.h"

namespace lumivox {

class TIdleMainApplication : public Implements<TInterfaceImp, ILumivoxMainApplication> {
public:
    TIdleMainApplication() : project_(create<TMenuProject>()) {}
    ~TIdleMainApplication() override { project_->free(); }
    void GoBack() override {}
    void GoForward() override {}
    void GoHome() override {}
    void ShowInfoPage() override {}
    void PrintPage() override {}
    void ShowOptions() override {}
    void CloseMenu() override {}
    TMenuProject *GetMenuProject() override { return project_; }

private:
    TMenuProject *project_;
};

} // namespace lumivox
