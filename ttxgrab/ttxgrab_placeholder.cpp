// Placeholder until the adapter library lands.
