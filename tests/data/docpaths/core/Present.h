// present
struct TPresent {
    // Needs a TPresent object.
    void Run();
};
// Declared outside TPresent, so it takes no object.
void lvpresent_Run_Fast();
