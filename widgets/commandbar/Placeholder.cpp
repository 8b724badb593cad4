// Filled as the command bar is built.
