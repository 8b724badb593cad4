// Filled as the dialogs are built.
