// Carries the precompiled headers of the test executables; never run.
int main()
{
    return 0;
}
